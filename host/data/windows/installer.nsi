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
Caption "Kelvo Dashmere ${VERSION} Setup"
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

!define MUI_WELCOMEPAGE_TITLE "Welcome to Kelvo Dashmere ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Setup will install Kelvo Dashmere ${VERSION}, a casual arcade racing game, for you alone: no administrator rights are needed.$\r$\n$\r$\nIf an earlier version is installed, its files are replaced; your saved progress stays as it is.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Ticked: most players want to race straight away. Exec starts it from the install folder.
!define MUI_FINISHPAGE_RUN "$INSTDIR\KelvoDashmere.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Run Kelvo Dashmere"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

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
