; The installer's own texts in each of its languages (installer.nsi). NSIS translates its
; pages' standard words itself; these are the words it cannot know. "Kelvo Dashmere" is the
; game's name and stays as it is. Included as UTF-8. The welcome text ends on NSIS's own
; "click Next" line ($_CLICK) where that speaks to the player as the game does; German, French,
; Spanish and Hebrew have one of their own, as NSIS's is formal there and the game is not.

LangString SetupCaption ${LANG_ENGLISH} "Kelvo Dashmere ${VERSION} Setup"
LangString SetupCaption ${LANG_SPANISH} "Instalación de Kelvo Dashmere ${VERSION}"
LangString SetupCaption ${LANG_FRENCH} "Installation de Kelvo Dashmere ${VERSION}"
LangString SetupCaption ${LANG_GERMAN} "Kelvo Dashmere ${VERSION} – Installation"
LangString SetupCaption ${LANG_PORTUGUESEBR} "Instalação do Kelvo Dashmere ${VERSION}"
LangString SetupCaption ${LANG_ITALIAN} "Installazione di Kelvo Dashmere ${VERSION}"
LangString SetupCaption ${LANG_POLISH} "Instalacja Kelvo Dashmere ${VERSION}"
LangString SetupCaption ${LANG_HEBREW} "התקנת Kelvo Dashmere ${VERSION}"

LangString PickerTitle ${LANG_ENGLISH} "Installer Language"
LangString PickerTitle ${LANG_SPANISH} "Idioma del instalador"
LangString PickerTitle ${LANG_FRENCH} "Langue de l'installation"
LangString PickerTitle ${LANG_GERMAN} "Sprache der Installation"
LangString PickerTitle ${LANG_PORTUGUESEBR} "Idioma do instalador"
LangString PickerTitle ${LANG_ITALIAN} "Lingua dell'installazione"
LangString PickerTitle ${LANG_POLISH} "Język instalatora"
LangString PickerTitle ${LANG_HEBREW} "שפת ההתקנה"

LangString PickerText ${LANG_ENGLISH} "Please select a language."
LangString PickerText ${LANG_SPANISH} "Elige un idioma."
LangString PickerText ${LANG_FRENCH} "Choisis une langue."
LangString PickerText ${LANG_GERMAN} "Wähle eine Sprache."
LangString PickerText ${LANG_PORTUGUESEBR} "Escolha um idioma."
LangString PickerText ${LANG_ITALIAN} "Scegli una lingua."
LangString PickerText ${LANG_POLISH} "Wybierz język."
LangString PickerText ${LANG_HEBREW} "בחרו שפה."

LangString WelcomeTitle ${LANG_ENGLISH} "Welcome to Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_SPANISH} "Te damos la bienvenida a Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_FRENCH} "Bienvenue dans Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_GERMAN} "Willkommen bei Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_PORTUGUESEBR} "Boas-vindas ao Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_ITALIAN} "Ti diamo il benvenuto in Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_POLISH} "Witaj w Kelvo Dashmere ${VERSION}"
LangString WelcomeTitle ${LANG_HEBREW} "ברוכים הבאים ל־Kelvo Dashmere ${VERSION}"

LangString WelcomeText ${LANG_ENGLISH} "Setup will install Kelvo Dashmere ${VERSION}, a casual arcade racing game, for you alone: no administrator rights are needed.$\r$\n$\r$\nIf an earlier version is installed, its files are replaced; your saved progress stays as it is.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_SPANISH} "El instalador pondrá Kelvo Dashmere ${VERSION}, un juego de carreras arcade sencillo, solo para ti: no hacen falta permisos de administrador.$\r$\n$\r$\nSi ya tienes una versión anterior, se cambian sus archivos; tu progreso guardado se queda como está.$\r$\n$\r$\nPulsa Siguiente para seguir."
LangString WelcomeText ${LANG_FRENCH} "L'installation va mettre Kelvo Dashmere ${VERSION}, un jeu de course d'arcade facile, rien que pour toi : pas besoin des droits d'administrateur.$\r$\n$\r$\nSi une version plus ancienne est déjà là, ses fichiers sont remplacés ; ta partie reste comme elle est.$\r$\n$\r$\nClique sur Suivant pour continuer."
LangString WelcomeText ${LANG_GERMAN} "Die Installation richtet Kelvo Dashmere ${VERSION}, ein lockeres Arcade-Rennspiel, nur für dich ein: Administratorrechte brauchst du dafür nicht.$\r$\n$\r$\nIst schon eine ältere Version installiert, werden ihre Dateien ersetzt; dein gespeicherter Fortschritt bleibt, wie er ist.$\r$\n$\r$\nKlicke auf Weiter, um weiterzumachen."
LangString WelcomeText ${LANG_PORTUGUESEBR} "O instalador vai colocar o Kelvo Dashmere ${VERSION}, um jogo de corrida arcade descontraído, só para você: não precisa de permissão de administrador.$\r$\n$\r$\nSe uma versão anterior estiver instalada, os arquivos dela são trocados; o seu progresso salvo fica como está.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_ITALIAN} "L'installazione metterà Kelvo Dashmere ${VERSION}, un gioco di corse arcade spensierato, solo per te: non servono i diritti di amministratore.$\r$\n$\r$\nSe c'è già una versione precedente, i suoi file vengono sostituiti; i progressi salvati restano come sono.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_POLISH} "Instalator zainstaluje Kelvo Dashmere ${VERSION}, luźną grę wyścigową, tylko dla ciebie: uprawnienia administratora nie są potrzebne.$\r$\n$\r$\nJeśli jest już zainstalowana starsza wersja, jej pliki zostaną zastąpione; zapisane postępy zostaną bez zmian.$\r$\n$\r$\n$_CLICK"
LangString WelcomeText ${LANG_HEBREW} "תוכנית ההתקנה תתקין את Kelvo Dashmere ${VERSION}, משחק מרוצי ארקייד קליל, רק בשבילכם: לא צריך הרשאות מנהל.$\r$\n$\r$\nאם כבר מותקנת גרסה קודמת, הקבצים שלה יוחלפו; ההתקדמות השמורה שלכם נשארת כמו שהיא.$\r$\n$\r$\nלחצו על הבא כדי להמשיך."

LangString RunGame ${LANG_ENGLISH} "&Run Kelvo Dashmere"
LangString RunGame ${LANG_SPANISH} "&Abrir Kelvo Dashmere"
LangString RunGame ${LANG_FRENCH} "&Lancer Kelvo Dashmere"
LangString RunGame ${LANG_GERMAN} "Kelvo Dashmere &starten"
LangString RunGame ${LANG_PORTUGUESEBR} "&Abrir o Kelvo Dashmere"
LangString RunGame ${LANG_ITALIAN} "&Avvia Kelvo Dashmere"
LangString RunGame ${LANG_POLISH} "&Uruchom Kelvo Dashmere"
LangString RunGame ${LANG_HEBREW} "&הפעלת Kelvo Dashmere"
