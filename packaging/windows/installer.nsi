; The Windows installer of the NOVU skin builder, made by scripts/windows.sh package with
; makensis -DVERSION=... -DLISTS=... -DOUTFILE=... (LISTS: the folder of the lists of the files
; to install and remove): a 64-bit installer into Program Files, a Start-menu entry and an
; uninstaller that removes only what it installed, so the user's skins and settings (in
; %APPDATA%\novu-skin-tool) stay.
Unicode true
Target amd64-unicode
!include "x64.nsh"

Name "NOVU skin builder ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\NOVU skin builder"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\novu-skin-tool"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  SetRegView 64
  SetShellVarContext all
  !include "${LISTS}\install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\NOVU skin builder"
  CreateShortcut "$SMPROGRAMS\NOVU skin builder\NOVU skin builder.lnk" "$INSTDIR\bin\novu-skin-tool.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "NOVU skin builder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The NOVU skin builder authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\novu-skin-tool.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  ; Only the installed files, by name; a folder goes only once it is empty.
  !include "${LISTS}\uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\NOVU skin builder\NOVU skin builder.lnk"
  RMDir "$SMPROGRAMS\NOVU skin builder"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
