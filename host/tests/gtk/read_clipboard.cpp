// Prints the text on the X clipboard, for the desktop tests: they select a message box's text
// and copy it (Ctrl+A, Ctrl+C), then read it here, so what they check is the text the box shows.
// Exits 1 when the clipboard holds no text.
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("read-clipboard: cannot open the display\n", stderr);
        return 2;
    }
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return 1;
    std::fputs(text, stdout);
    g_free(text);
    return 0;
}
