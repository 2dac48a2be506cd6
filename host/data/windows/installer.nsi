; The Windows installer: per user (no administrator rights), into the user's own programs
; folder, with a Start-menu shortcut and an uninstaller registered with Windows. It greets the
; player with the game's picture and version, and its last page offers to start the game.
; scripts/make-installer.sh compiles it:
;   makensis -DDIST=<staged folder> -DOUTFILE=<setup.exe> -DICON=<kelvo-dashmere.ico>
;            -DSIDE_BITMAP=<164 x 314 BMP> -DVERSION=<x.y.z> installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "KelvoDashmere"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "Kelvo Dashmere"
; Every text of the installer's own is a LangString of installer-languages.nsh, one per language.
Caption "$(SetupCaption)"
OutFile "${OUTFILE}"
RequestExecutionLevel user
; An earlier install, wherever the player put it, is the default folder: installing a newer
; version replaces its files in place (the save lives elsewhere, in %AppData%).
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

; The setup program's own version block, so Explorer's properties name what it installs.
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Kelvo Dashmere"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Kelvo Dashmere ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The Kelvo Dashmere developers"

!include MUI2.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Painted at build time from the game's own icon; shown beside the welcome and finish pages.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_BITMAP}"
!define MUI_ABORTWARNING
; The language picked is kept for the uninstaller, beside the install's other records.
!define MUI_LANGDLL_REGISTRY_ROOT HKCU
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Installer Language"
; The picker's own words, in the system's language as far as the installer has it.
!define MUI_LANGDLL_WINDOWTITLE "$(PickerTitle)"
!define MUI_LANGDLL_INFO "$(PickerText)"

!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Ticked: most players want to race straight away. Exec starts it from the install folder.
!define MUI_FINISHPAGE_RUN "$INSTDIR\KelvoDashmere.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunGame)"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The languages of the game that NSIS has, English first: the one a system in any other
; language starts in.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "Hebrew"
; makensis works from the script's own folder, where this file is.
!include /CHARSET=UTF8 "installer-languages.nsh"
; The picker's DLL goes first in the file, so the picker shows without unpacking the rest.
!insertmacro MUI_RESERVEFILE_LANGDLL

; The installer starts in the system's display language. A player whose Windows is in English
; goes straight to the welcome page, as before there was a choice; any other is first offered
; the languages, the system's own selected, since a shared or borrowed machine may be set to a
; language its player does not read.
Function .onInit
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0x3FF
  ${If} $0 != 9  ; LANG_ENGLISH
    !insertmacro MUI_LANGDLL_DISPLAY
  ${EndIf}
FunctionEnd

; The uninstaller speaks the language the game was installed in.
Function un.onInit
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Kelvo Dashmere"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${DIST}\KelvoDashmere.exe"
  File "${DIST}\WebView2Loader.dll"
  File "${DIST}\README.txt"
  SetOutPath "$INSTDIR\licenses"
  File "${DIST}\licenses\LilitaOne-OFL.txt"
  File "${DIST}\licenses\Fredoka-OFL.txt"
  File "${DIST}\licenses\WebView2-SDK-LICENSE.txt"
  File "${DIST}\licenses\WebView2-SDK-NOTICE.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kelvo Dashmere.lnk" "$INSTDIR\KelvoDashmere.exe" "" "$INSTDIR\KelvoDashmere.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelvo Dashmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KelvoDashmere.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The language the uninstaller speaks. The install page keeps it too, but a silent install
  ; shows no pages.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Installer Language" $LANGUAGE
SectionEnd

; Removes exactly what was installed, file by file: never a whole folder the player may have
; chosen for other things too. The save in %AppData%\KelvoDashmere stays.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Kelvo Dashmere.lnk"
  Delete "$INSTDIR\KelvoDashmere.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\licenses\LilitaOne-OFL.txt"
  Delete "$INSTDIR\licenses\Fredoka-OFL.txt"
  Delete "$INSTDIR\licenses\WebView2-SDK-LICENSE.txt"
  Delete "$INSTDIR\licenses\WebView2-SDK-NOTICE.txt"
  RMDir "$INSTDIR\licenses"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
