; The setup program of the Windows programs: scripts/windows/package.sh builds it from dist/.
; The home folder is the programs' own folder: the programs, DLLs and plugins go there, with the
; home's folders beside them and the Subversion client in "subversion". A second run upgrades in place and leaves "config", "log" and
; "data" as they are. The uninstaller removes what was installed and the product's folders, and
; keeps the user's "config", "log" and "data" unless asked (or given /PURGE when silent).
;
; makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z.w -DDIST=<dist> -DICON=<ico> -DFILES=<list>
;          -DOUTFILE=<exe>
; FILES is an include file of package.sh: the installed files, for the uninstaller.

; A 64-bit setup program for 64-bit programs (it cannot start on a 32-bit Windows either).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "ソラメク"
!define PUBLISHER "カナリエ協同組合"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Soramek"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "C:\Soramek"
; An upgrade goes where the first installation went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\KOASMK.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${DIST}/*.*"
  CreateDirectory "$INSTDIR\config"
  CreateDirectory "$INSTDIR\log"
  CreateDirectory "$INSTDIR\data"
  CreateDirectory "$INSTDIR\bin"
  CreateDirectory "$INSTDIR\VQR_JH_M"
  CreateDirectory "$INSTDIR\subversion"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\KOASMK.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KOASMK.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\VQR_JH_M"
  RMDir /r "$INSTDIR\subversion"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION "設定・ログ・データのフォルダ(config、log、data)も削除しますか？" \
      /SD IDNO IDNO keep
  ${EndIf}
  RMDir /r "$INSTDIR\config"
  RMDir /r "$INSTDIR\log"
  RMDir /r "$INSTDIR\data"
keep:
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
