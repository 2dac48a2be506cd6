; The Windows installer: per user (no administrator rights), into the user's own programs
; folder, with a Start-menu shortcut and an uninstaller registered with Windows.
;   makensis -DDIST=<staged folder> -DOUTFILE=<setup.exe> -DICON=<kelvo-dashmere.ico> installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "KelvoDashmere"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "Kelvo Dashmere"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "1.0.0"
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
