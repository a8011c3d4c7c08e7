; The setup program of the Windows programs: scripts/windows/package.sh builds it from dist/.
; The home folder is the programs' own folder: the programs, DLLs and plugins go there, with the
; home's folders beside them and the Subversion client in "subversion". A second run upgrades in
; place and leaves "config", "log" and "data" as they are. The uninstaller removes what was
; installed and the product's folders, and keeps the user's "config", "log" and "data" unless
; asked (or given /PURGE when silent).
;
; A clinic workstation is shared: standard accounts run the programs and write in the home folder
; (the updater replaces the launcher there), an administrator installs. So nothing that runs with
; the administrator's rights runs, loads or deletes what a standard account can put there: the
; finish page starts the launcher through the desktop's shell, the uninstaller lives where only
; administrators write, removals never follow a junction or symbolic link, and the home folder
; gets its access lists from here instead of from its parent.
;
; makensis -INPUTCHARSET UTF8 -DPRODUCT_INFO=<nsh> -DDIST=<dist> -DICON=<ico> -DFILES=<list>
;          -DOUTFILE=<exe>
; PRODUCT_INFO is the build tree's Product.nsh: the product's name, publisher and copyright and the
; version (cmake/Programs.cmake). FILES is an include file of package.sh: SMK_FILE and SMK_FOLDER
; lines for what dist/ holds.

; A 64-bit setup program for 64-bit programs (it cannot start on a 32-bit Windows either).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!include /CHARSET=UTF8 "${PRODUCT_INFO}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Soramek"
; Written by the installer beside the programs: a folder that holds it is one we installed into.
!define MARKER "soramek-install.marker"
; Below "Program Files", where only administrators write.
!define UNINSTALL_FOLDER "$PROGRAMFILES64\Soramek Uninstall"
!define EVENT_SOURCE "Soramek"

; Access lists, protected from inheritance, owned by the administrators. BU (the users) may read
; and run everything; they modify only what the programs write as the user.
; The home folder while the setup program writes into it, and the folders of the plugins.
!define SD_ADMIN_FOLDER "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"
; The home folder: the users also add files directly in it and modify the files they add, since
; the updater and the launcher replace a program by a copy beside it renamed over it.
!define SD_HOME "${SD_ADMIN_FOLDER}(A;;0x2;;;BU)(A;OIIONP;0x1301bf;;;BU)"
; The home's folders: the users modify everything in them but cannot remove the folders.
!define SD_HOME_FOLDER "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;;0x1201bf;;;BU)(A;OICIIO;0x1301bf;;;BU)"
!define SD_FILE "O:BAD:PAI(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1200a9;;;BU)"
; KOASMK.exe and KOAUpdate.exe, which the programs replace from "bin".
!define SD_USER_FILE "O:BAD:PAI(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1301bf;;;BU)"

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
VIAddVersionKey /LANG=1041 "LegalCopyright" "${COPYRIGHT}"

Var Kind      ; of KIND: none, folder, file or link
Var KindBits
Var Scan      ; 1: RemoveTree only looks for links
Var Found
Var Ours      ; 1: the uninstaller's $INSTDIR holds our marker
Var Left      ; what the uninstaller left, one line each
Var UninstallFolder

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckInstallFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The installer runs as administrator and the home folder is the users': the launcher is started
; by the desktop's own Explorer, as the user, never by the installer.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartLauncherAsUser
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; $Kind of PATH without following it: none, folder, file, or link (a junction or symbolic link:
; any reparse point).
!macro KIND PATH
  Push "${PATH}"
  System::Call 'kernel32::GetFileAttributesW(w s) i .s'
  Pop $KindBits
  ${If} $KindBits = -1
    StrCpy $Kind "none"
  ${Else}
    IntOp $Kind $KindBits & 0x400
    ${If} $Kind <> 0
      StrCpy $Kind "link"
    ${Else}
      IntOp $Kind $KindBits & 0x10
      ${If} $Kind <> 0
        StrCpy $Kind "folder"
      ${Else}
        StrCpy $Kind "file"
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

!macro FUNCTIONS UN
; The kind of $INSTDIR\<the relative folder on the stack> ("" for $INSTDIR): "folder" when it and
; every folder on the way are plain folders, else the kind of the first that is not.
Function ${UN}PlainFolder
  Exch $R0
  Push $R1
  Push $R2
  !insertmacro KIND "$INSTDIR"
  StrCpy $R1 0
  ${If} $Kind == "folder"
  ${AndIf} $R0 != ""
    ${Do}
      IntOp $R1 $R1 + 1
      StrCpy $R2 $R0 1 $R1
      ${If} $R2 == "\"
      ${OrIf} $R2 == ""
        StrCpy $R2 $R0 $R1
        !insertmacro KIND "$INSTDIR\$R2"
        ${IfThen} $Kind != "folder" ${|} ${ExitDo} ${|}
        StrCpy $R2 $R0 1 $R1
        ${IfThen} $R2 == "" ${|} ${ExitDo} ${|}
      ${EndIf}
    ${Loop}
  ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
  Push $Kind
FunctionEnd

; "" when the folder on the stack holds nothing but our marker, else the name of something else.
Function ${UN}OtherEntry
  Exch $R0
  Push $R1
  Push $R2
  FindFirst $R1 $R2 "$R0\*"
  ${DoWhile} $R2 != ""
    ${If} $R2 != "."
    ${AndIf} $R2 != ".."
    ${AndIf} $R2 != "${MARKER}"
      ${ExitDo}
    ${EndIf}
    FindNext $R1 $R2
  ${Loop}
  FindClose $R1
  StrCpy $R0 $R2
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd
!macroend
!insertmacro FUNCTIONS ""
!insertmacro FUNCTIONS "un."

Function .onInit
  SetRegView 64
FunctionEnd

; The finish page's choice: an elevated Explorer hands the program to the desktop's Explorer,
; which runs it un-elevated. It starts in the Windows folder: a working folder in the users' home
; folder would be one more place to find DLLs in.
Function StartLauncherAsUser
  SetOutPath "$WINDIR"
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\KOASMK.exe"'
FunctionEnd

; Shows why the installation cannot go on and ends it with exit code 2.
Function Fail
  Exch $R0
  MessageBox MB_OK|MB_ICONSTOP "$R0" /SD IDOK
  SetErrorLevel 2
  Quit
FunctionEnd

; "" when $INSTDIR may take the installation: a new or empty folder, or one we installed into.
; Else why not.
Function InstallFolderProblem
  Push $R0
  StrCpy $R0 ""
  !insertmacro KIND "$INSTDIR"
  ${If} $Kind == "link"
  ${OrIf} $Kind == "file"
    StrCpy $R0 "「$INSTDIR」はフォルダではないか、ほかの場所を指すリンク（ジャンクション）です。別のフォルダを選んでください。"
  ${ElseIf} $Kind == "folder"
    !insertmacro KIND "$INSTDIR\${MARKER}"
    ; An earlier setup program wrote no marker: the folder its uninstall entry names (which only
    ; administrators write), holding the launcher, is ours too.
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 == "$INSTDIR"
    ${AndIf} ${FileExists} "$INSTDIR\KOASMK.exe"
      StrCpy $Kind "file"
    ${EndIf}
    StrCpy $R0 ""
    ; Neither marked nor registered as ours: it must be empty.
    ${If} $Kind != "file"
      Push "$INSTDIR"
      Call OtherEntry
      Pop $R0
      ${If} $R0 != ""
        StrCpy $R0 "「$INSTDIR」には、ほかのファイルがあります。${PRODUCT}は、空のフォルダか、${PRODUCT}をインストールしたフォルダにだけインストールできます。別のフォルダを選んでください。"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Exch $R0
FunctionEnd

Function CheckInstallFolderPage
  Call InstallFolderProblem
  Pop $R0
  ${If} $R0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$R0"
    Abort
  ${EndIf}
FunctionEnd

; Sets the access list (SDDL, on the stack) on the path below it. Only that file or folder changes:
; nothing below it is walked (Windows would follow junctions there), a junction or symbolic link is
; refused instead of followed, and so is a file with a second name (a hard link a user made).
Function SetAccess
  Exch $R1
  Exch
  Exch $R0
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  StrCpy $R2 "「$R0」のアクセス権を設定できません。"
  !insertmacro KIND "$R0"
  ${If} $Kind == "link"
    StrCpy $R2 "「$R0」はほかの場所を指すリンク（ジャンクション）のため、インストールを続けられません。"
  ${ElseIf} $Kind != "none"
    ; READ_CONTROL | WRITE_DAC | WRITE_OWNER, of a folder too, of a link itself
    System::Call 'kernel32::CreateFileW(w R0, i 0xE0000, i 7, p 0, i 3, i 0x02200000, p 0) p .R3'
    ${If} $R3 <> -1
      ; BY_HANDLE_FILE_INFORMATION: the attributes first, the number of names 12th
      System::Call '*(i, i, i, i, i, i, i, i, i, i, i, i, i) p .R6'
      System::Call 'kernel32::GetFileInformationByHandle(p R3, p R6) i .R5'
      System::Call '*$R6(i .R4, i, i, i, i, i, i, i, i, i, i .R5, i, i)'
      System::Free $R6
      IntOp $R6 $R4 & 0x400
      IntOp $R4 $R4 & 0x10
      ${If} $R6 <> 0
        StrCpy $R2 "「$R0」はほかの場所を指すリンク（ジャンクション）のため、インストールを続けられません。"
      ${ElseIf} $R4 = 0
      ${AndIf} $R5 <> 1
        StrCpy $R2 "「$R0」にはほかの名前（ハードリンク）があるため、インストールを続けられません。"
      ${Else}
        System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w R1, i 1, *p .R4, p 0) i .R5'
        ${If} $R5 <> 0
          ; OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION; "P" protects the list.
          System::Call 'advapi32::SetKernelObjectSecurity(p R3, i 5, p R4) i .R5'
          ${IfThen} $R5 <> 0 ${|} StrCpy $R2 "" ${|}
          System::Call 'kernel32::LocalFree(p R4)'
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p R3)'
    ${EndIf}
  ${EndIf}
  ${If} $R2 != ""
    Push $R2
    Call Fail
  ${EndIf}
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R0
  Pop $R1
FunctionEnd
!macro SET_ACCESS PATH SDDL
  Push "${PATH}"
  Push "${SDDL}"
  Call SetAccess
!macroend

; Before the files are written, an upgrade removes the installed files: a symbolic or hard link
; a user left in the place of one goes as a name and is never written through. It stops at a
; folder on the way that is a junction or symbolic link.
Function CheckInstalledFolder
  Exch $R0
  Push $R1
  Push $R0
  Call PlainFolder
  Pop $R1
  ${If} $R1 != "folder"
  ${AndIf} $R1 != "none"
    Push "「$INSTDIR\$R0」はほかの場所を指すリンク（ジャンクション）のため、インストールを続けられません。"
    Call Fail
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

Function RemoveInstalledFile
  Exch $R1
  Exch
  Exch $R0
  Push $R0
  Call CheckInstalledFolder
  ${If} $R0 == ""
    Delete "$INSTDIR\$R1"
  ${Else}
    Delete "$INSTDIR\$R0\$R1"
  ${EndIf}
  Pop $R0
  Pop $R1
FunctionEnd

Function ProtectFile
  Exch $R1
  Exch
  Exch $R0
  ${If} $R0 == ""
    ${If} $R1 == "KOASMK.exe"
    ${OrIf} $R1 == "KOAUpdate.exe"
      !insertmacro SET_ACCESS "$INSTDIR\$R1" "${SD_USER_FILE}"
    ${Else}
      !insertmacro SET_ACCESS "$INSTDIR\$R1" "${SD_FILE}"
    ${EndIf}
  ${Else}
    !insertmacro SET_ACCESS "$INSTDIR\$R0\$R1" "${SD_FILE}"
  ${EndIf}
  Pop $R0
  Pop $R1
FunctionEnd

; The home's folders, in the order the uninstaller removes them.
!macro HOME_FOLDERS MACRO
  !insertmacro ${MACRO} "bin"
  !insertmacro ${MACRO} "VQR_JH_M"
  !insertmacro ${MACRO} "subversion"
  !insertmacro ${MACRO} "config"
  !insertmacro ${MACRO} "log"
  !insertmacro ${MACRO} "data"
!macroend

; A home's folder first takes the administrators' list, so that no user writes in it while the
; installer's files go in; it gets the users' list once they are protected.
!macro PREPARE_HOME_FOLDER NAME
  CreateDirectory "$INSTDIR\${NAME}"
  !insertmacro SET_ACCESS "$INSTDIR\${NAME}" "${SD_ADMIN_FOLDER}"
!macroend
!macro OPEN_HOME_FOLDER NAME
  !insertmacro SET_ACCESS "$INSTDIR\${NAME}" "${SD_HOME_FOLDER}"
!macroend

Section "Install"
  SetShellVarContext all
  Call InstallFolderProblem
  Pop $R0
  ${If} $R0 != ""
    Push $R0
    Call Fail
  ${EndIf}
  CreateDirectory "$INSTDIR"
  !insertmacro SET_ACCESS "$INSTDIR" "${SD_ADMIN_FOLDER}"
  Delete "$INSTDIR\${MARKER}"
  FileOpen $R0 "$INSTDIR\${MARKER}" w
  FileWrite $R0 "Soramek ${VERSION}$\r$\n"
  FileClose $R0
  !insertmacro SET_ACCESS "$INSTDIR\${MARKER}" "${SD_FILE}"
  ; The uninstaller of earlier versions lay in the home folder.
  Delete "$INSTDIR\uninstall.exe"

  !macro SMK_FILE FOLDER NAME
    Push "${FOLDER}"
    Push "${NAME}"
    Call RemoveInstalledFile
  !macroend
  !macro SMK_FOLDER FOLDER
    Push "${FOLDER}"
    Call CheckInstalledFolder
  !macroend
  !include "${FILES}"
  !macroundef SMK_FILE
  !macroundef SMK_FOLDER

  !insertmacro HOME_FOLDERS PREPARE_HOME_FOLDER
  SetOutPath "$INSTDIR"
  File /r "${DIST}/*.*"
  !macro SMK_FILE FOLDER NAME
    Push "${FOLDER}"
    Push "${NAME}"
    Call ProtectFile
  !macroend
  ; "subversion" is the one home's folder with installed files: it gets the users' list below.
  !macro SMK_FOLDER FOLDER
    ${If} "${FOLDER}" != "subversion"
      !insertmacro SET_ACCESS "$INSTDIR\${FOLDER}" "${SD_ADMIN_FOLDER}"
    ${EndIf}
  !macroend
  !include "${FILES}"
  !macroundef SMK_FILE
  !macroundef SMK_FOLDER
  !insertmacro HOME_FOLDERS OPEN_HOME_FOLDER
  !insertmacro SET_ACCESS "$INSTDIR" "${SD_HOME}"

  CreateDirectory "${UNINSTALL_FOLDER}"
  !insertmacro SET_ACCESS "${UNINSTALL_FOLDER}" "${SD_ADMIN_FOLDER}"
  Delete "${UNINSTALL_FOLDER}\uninstall.exe"
  WriteUninstaller "${UNINSTALL_FOLDER}\uninstall.exe"
  !insertmacro SET_ACCESS "${UNINSTALL_FOLDER}\uninstall.exe" "${SD_FILE}"

  ; The shortcut's working folder is $OUTDIR; the installer's own is the Windows folder again.
  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\KOASMK.exe"
  SetOutPath "$WINDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  ; The icon too is read from a file that only administrators write.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${UNINSTALL_FOLDER}\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"${UNINSTALL_FOLDER}\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"${UNINSTALL_FOLDER}\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller's $INSTDIR is its own folder until it reads the home folder from the uninstall
; entry, which only administrators write.
Function un.onInit
  SetRegView 64
  StrCpy $UninstallFolder "$INSTDIR"
  ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $Ours 0
  ${If} $INSTDIR != ""
    !insertmacro KIND "$INSTDIR"
    ${If} $Kind == "folder"
      !insertmacro KIND "$INSTDIR\${MARKER}"
      ${IfThen} $Kind == "file" ${|} StrCpy $Ours 1 ${|}
    ${EndIf}
  ${EndIf}
FunctionEnd

; Notes what the uninstaller leaves (on the stack, with why): in its details, in the Application
; event log (a silent uninstallation has no window) and in the message at its end.
Function un.Note
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  DetailPrint "$R0"
  StrCpy $Left "$Left$\r$\n$R0"
  System::Call 'advapi32::RegisterEventSourceW(p 0, w "${EVENT_SOURCE}") p .R1'
  ${If} $R1 <> 0
    System::Call '*(&w${NSIS_MAX_STRLEN} R0) p .R2'
    System::Call '*(p R2) p .R3'
    ; EVENTLOG_WARNING_TYPE, one string
    System::Call 'advapi32::ReportEventW(p R1, i 2, i 0, i 1, p 0, i 1, i 0, p R3, p 0)'
    System::Free $R3
    System::Free $R2
    System::Call 'advapi32::DeregisterEventSource(p R1)'
  ${EndIf}
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

; Deletes the files below the folder on the stack, its empty folders and then itself if empty,
; never following a junction or symbolic link: one is left as it is, and noted. With $Scan = 1 it
; deletes nothing and sets $Found = 1 when it meets one.
Function un.RemoveTree
  Exch $R0
  Push $R1
  Push $R2
  FindFirst $R1 $R2 "$R0\*"
  ${DoWhile} $R2 != ""
    ${If} $R2 != "."
    ${AndIf} $R2 != ".."
      !insertmacro KIND "$R0\$R2"
      ${If} $Kind == "link"
        ${If} $Scan = 1
          StrCpy $Found 1
        ${Else}
          Push "$R0\$R2: リンク（ジャンクション）のため、たどらずに残しました。"
          Call un.Note
        ${EndIf}
      ${ElseIf} $Kind == "folder"
        Push "$R0\$R2"
        Call un.RemoveTree
      ${ElseIf} $Kind == "file"
      ${AndIf} $Scan = 0
        Delete "$R0\$R2"
      ${EndIf}
    ${EndIf}
    FindNext $R1 $R2
  ${Loop}
  FindClose $R1
  ${IfThen} $Scan = 0 ${|} RMDir "$R0" ${|}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

; A home's folder (its name on the stack) goes whole, or, when it is or holds a link, stays whole.
Function un.RemoveHomeFolder
  Exch $R0
  !insertmacro KIND "$INSTDIR\$R0"
  ${If} $Kind == "link"
    Push "$INSTDIR\$R0: リンク（ジャンクション）のため、そのまま残しました。"
    Call un.Note
  ${ElseIf} $Kind == "folder"
    StrCpy $Scan 1
    StrCpy $Found 0
    Push "$INSTDIR\$R0"
    Call un.RemoveTree
    StrCpy $Scan 0
    ${If} $Found = 1
      Push "$INSTDIR\$R0: リンク（ジャンクション）を含むため、そのまま残しました。"
      Call un.Note
    ${Else}
      Push "$INSTDIR\$R0"
      Call un.RemoveTree
    ${EndIf}
  ${EndIf}
  Pop $R0
FunctionEnd
!macro REMOVE_HOME_FOLDER NAME
  Push "${NAME}"
  Call un.RemoveHomeFolder
!macroend

; An installed file, by the list: only through plain folders.
Function un.RemoveInstalledFile
  Exch $R1
  Exch
  Exch $R0
  Push $R2
  Push $R0
  Call un.PlainFolder
  Pop $R2
  ${If} $R2 == "folder"
    ${If} $R0 == ""
      Delete "$INSTDIR\$R1"
    ${Else}
      Delete "$INSTDIR\$R0\$R1"
    ${EndIf}
  ${EndIf}
  Pop $R2
  Pop $R0
  Pop $R1
FunctionEnd

Function un.RemoveInstalledFolder
  Exch $R0
  Push $R2
  Push $R0
  Call un.PlainFolder
  Pop $R2
  ${If} $R2 == "folder"
    RMDir "$INSTDIR\$R0"
  ${ElseIf} $R2 != "none"
    Push "$INSTDIR\$R0: リンク（ジャンクション）のため、たどらずに残しました。"
    Call un.Note
  ${EndIf}
  Pop $R2
  Pop $R0
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  StrCpy $Left ""
  StrCpy $Scan 0
  ${If} $Ours = 1
    !macro SMK_FILE FOLDER NAME
      Push "${FOLDER}"
      Push "${NAME}"
      Call un.RemoveInstalledFile
    !macroend
    !macro SMK_FOLDER FOLDER
      Push "${FOLDER}"
      Call un.RemoveInstalledFolder
    !macroend
    !include "${FILES}"
    !insertmacro REMOVE_HOME_FOLDER "bin"
    !insertmacro REMOVE_HOME_FOLDER "VQR_JH_M"
    !insertmacro REMOVE_HOME_FOLDER "subversion"

    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/PURGE" $R1
    ${If} ${Errors}
      MessageBox MB_YESNO|MB_ICONQUESTION "設定・ログ・データのフォルダ(config、log、data)も削除しますか？" \
        /SD IDNO IDNO keep
    ${EndIf}
    !insertmacro REMOVE_HOME_FOLDER "config"
    !insertmacro REMOVE_HOME_FOLDER "log"
    !insertmacro REMOVE_HOME_FOLDER "data"
  keep:
    ; The marker stays while anything else does: a later installation may go there again.
    Push "$INSTDIR"
    Call un.OtherEntry
    Pop $R0
    ${If} $R0 == ""
      Delete "$INSTDIR\${MARKER}"
      RMDir "$INSTDIR"
    ${EndIf}
  ${ElseIf} $INSTDIR != ""
    Push "$INSTDIR: ${PRODUCT}をインストールしたフォルダと確かめられないため、そのまま残しました。"
    Call un.Note
  ${EndIf}

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} $Left != ""
    MessageBox MB_OK|MB_ICONINFORMATION "次のものは削除せずに残しました。$\r$\n$Left" /SD IDOK
  ${EndIf}
  Delete "$UninstallFolder\uninstall.exe"
  RMDir "$UninstallFolder"
SectionEnd
