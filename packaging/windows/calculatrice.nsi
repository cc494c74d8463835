; The Windows installer: the .zip's files in the user's own programs folder, without
; administrator rights, or in Program Files for all users (/AllUsers); a Start menu entry; the
; folder on PATH; an entry in Settings > Apps whose uninstaller takes all of it back.
;
; CPack runs makensis on NSIS.template.in, beside this file, which defines what the build gives:
; VERSION, FILES (the folder of the laid-out files), ICON, COPYRIGHT, OUTFILE, and the macro
; INSTALLED_FILES COMMAND FOLDER, which runs COMMAND on each laid-out file, in FOLDER: File to
; install them, Delete to uninstall them.

Target amd64-unicode
SetCompressor /SOLID lzma
; The files are stored without their dates: the installer is the same bytes from any build.
SetDateSave off
ManifestDPIAware true

!define TITLE "Calculatrice de nombres complexes"
!define PUBLISHER "les auteurs de calculatrice"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\calculatrice"
!define UNINSTALLER "desinstaller.exe"
!define SHORTCUT "$SMPROGRAMS\${TITLE}.lnk"

Name "${TITLE}"
OutFile "${OUTFILE}"
BrandingText "calculatrice ${VERSION}"

; For the current user, without administrator rights, by default: into the user's programs
; folder (%LOCALAPPDATA%\Programs). /AllUsers, given by an administrator, installs into
; Program Files for all users; /CurrentUser forces the default. An installation found in the
; registry is installed over, in its own folder.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR calculatrice
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_INSTALLMODE_FUNCTION InstallModeChosen
!define MULTIUSER_INSTALLMODE_UNFUNCTION un.InstallModeChosen
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(AllUsersNotPossible)"
!define MULTIUSER_INIT_FUNCTIONQUIT Refused
!define MULTIUSER_INIT_un.FUNCTIONQUIT un.Refused
!define MULTIUSER_PAGE_CUSTOMFUNCTION_LEAVE RefuseOlder
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; French first: Windows in another language than these two gets the program's own.
!insertmacro MUI_LANGUAGE French
!insertmacro MUI_LANGUAGE English

LangString AllUsersNotPossible ${LANG_FRENCH} \
    "Seul un administrateur peut installer $(^Name) pour tous les utilisateurs."
LangString AllUsersNotPossible ${LANG_ENGLISH} \
    "Only an administrator can install $(^Name) for all users."
LangString NewerInstalled ${LANG_FRENCH} \
    "Une version plus récente de calculatrice ($0) est déjà installée. L'installation de la \
    version ${VERSION} est annulée : rien n'a été modifié."
LangString NewerInstalled ${LANG_ENGLISH} \
    "calculatrice $0 is installed already, newer than this version, ${VERSION}: nothing was \
    changed."
LangString PreviousStays ${LANG_FRENCH} \
    "La version installée dans $0 n'a pas pu être désinstallée : rien n'a été modifié."
LangString PreviousStays ${LANG_ENGLISH} \
    "The version installed in $0 could not be uninstalled: nothing was changed."
LangString PathLeft ${LANG_FRENCH} \
    "La variable PATH n'a pas été modifiée ($0). La commande calculatrice ne sera donc pas \
    trouvée dans un terminal ; l'entrée « ${TITLE} » du menu Démarrer lance le programme."
LangString PathLeft ${LANG_ENGLISH} \
    "PATH was left as it was ($0): the command calculatrice will not be found in a console. \
    The Start menu entry “${TITLE}” starts the program."

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} FileDescription "Installation de calculatrice"
VIAddVersionKey /LANG=${LANG_FRENCH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} InternalName "calculatrice"
VIAddVersionKey /LANG=${LANG_FRENCH} LegalCopyright "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_FRENCH} OriginalFilename "calculatrice-${VERSION}-win64-setup.exe"
VIAddVersionKey /LANG=${LANG_FRENCH} ProductName "calculatrice"
VIAddVersionKey /LANG=${LANG_FRENCH} ProductVersion "${VERSION}"

Var DirGiven       ; the folder that /D= names, which wins over any other
Var PathRoot       ; where the PATH of this installation mode is: a registry root and key
Var PathKey
Var PathHandle     ; that key, opened
Var PathValue      ; the value, in a buffer of its size (UTF-16, ended by a NUL)
Var PathType       ; REG_SZ (1) or REG_EXPAND_SZ (2)
Var PathLength     ; its length in characters

; The two predefined roots as a 64-bit program passes them, extended from 32 bits with their sign.
!define HKEY_CURRENT_USER_HANDLE -2147483647
!define HKEY_LOCAL_MACHINE_HANDLE -2147483646
!define ERROR_FILE_NOT_FOUND 2
!define REG_SZ 1
!define REG_EXPAND_SZ 2

; What the installer and the uninstaller share.
!macro COMMON_FUNCTIONS UN
    ; MultiUser calls it once it has set a mode, and the folder of that mode, or of the
    ; installation found: the PATH of that mode; the folder that /D= names wins.
    Function ${UN}InstallModeChosen
        ${If} $MultiUser.InstallMode == AllUsers
            StrCpy $PathRoot ${HKEY_LOCAL_MACHINE_HANDLE}
            StrCpy $PathKey "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
        ${Else}
            StrCpy $PathRoot ${HKEY_CURRENT_USER_HANDLE}
            StrCpy $PathKey "Environment"
        ${EndIf}
        ${If} $DirGiven != ""
            StrCpy $INSTDIR $DirGiven
        ${EndIf}
    FunctionEnd

    Function ${UN}Refused
        SetErrorLevel 2
        Quit
    FunctionEnd

    ; Opens the key of PATH ($PathHandle) and reads its value into a buffer of the value's size,
    ; through Windows' own calls: NSIS's strings end at ${NSIS_MAX_STRLEN} characters. Leaves
    ; in $0 "read", "absent" (an empty buffer, and the type Windows gives a new PATH), or why
    ; the value cannot be changed safely: another type than REG_SZ or REG_EXPAND_SZ, a NUL
    ; inside, a value that changes while it is read.
    Function ${UN}ReadPath
        StrCpy $PathHandle 0
        StrCpy $PathValue 0
        System::Call 'advapi32::RegCreateKeyExW(p $PathRoot, w "$PathKey", i 0, p 0, i 0, \
            i 3, p 0, *p .r1, p 0) i .r0' ; KEY_QUERY_VALUE | KEY_SET_VALUE
        ${If} $0 <> 0
            StrCpy $0 "RegCreateKeyExW: $0"
            Return
        ${EndIf}
        StrCpy $PathHandle $1
        System::Call 'advapi32::RegQueryValueExW(p $PathHandle, w "Path", p 0, *i .r2, p 0, \
            *i 0 r3) i .r0'
        ${If} $0 = ${ERROR_FILE_NOT_FOUND}
            StrCpy $PathType ${REG_EXPAND_SZ}
            StrCpy $PathLength 0
            System::Alloc 2
            Pop $PathValue
            StrCpy $0 absent
            Return
        ${ElseIf} $0 <> 0
            StrCpy $0 "RegQueryValueExW: $0"
            Return
        ${ElseIf} $2 <> ${REG_SZ}
        ${AndIf} $2 <> ${REG_EXPAND_SZ}
            StrCpy $0 "type $2"
            Return
        ${EndIf}
        StrCpy $PathType $2
        ; Room for a NUL after the value, which the registry does not promise: the buffer
        ; comes zeroed.
        IntOp $4 $3 + 2
        System::Alloc $4
        Pop $PathValue
        System::Call 'advapi32::RegQueryValueExW(p $PathHandle, w "Path", p 0, *i .r2, \
            p $PathValue, *i r3 r4) i .r0'
        ${If} $0 <> 0
        ${OrIf} $2 <> $PathType
        ${OrIf} $4 <> $3
            StrCpy $0 "RegQueryValueExW: $0"
            Return
        ${EndIf}
        System::Call 'kernel32::lstrlenW(p $PathValue) i .r5'
        StrCpy $PathLength $5
        IntOp $5 $5 * 2
        IntOp $6 $5 + 2
        ${If} $5 <> $3
        ${AndIf} $6 <> $3
            StrCpy $0 "NUL inside"
            Return
        ${EndIf}
        StrCpy $0 read
    FunctionEnd

    ; Finds the entry $INSTDIR in the value read, without regard to case, as Windows reads
    ; PATH: leaves in $0 its offset in characters, or -1. The value is searched with a
    ; semicolon added at each end, for ";$INSTDIR;".
    Function ${UN}FindEntry
        IntOp $1 $PathLength + 3
        IntOp $1 $1 * 2
        System::Alloc $1
        Pop $1
        System::Call 'kernel32::lstrcpyW(p r1, w ";")'
        System::Call 'kernel32::lstrcatW(p r1, p $PathValue)'
        System::Call 'kernel32::lstrcatW(p r1, w ";")'
        System::Call 'shlwapi::StrStrIW(p r1, w ";$INSTDIR;") p .r2'
        ${If} $2 P= 0
            StrCpy $0 -1
        ${Else}
            IntPtrOp $0 $2 - $1
            IntOp $0 $0 / 2
        ${EndIf}
        System::Free $1
    FunctionEnd

    ; Writes the buffer $1 as PATH, of its type, and tells the programs that listen, Explorer
    ; among them, so that the consoles opened next get it.
    Function ${UN}WritePath
        System::Call 'kernel32::lstrlenW(p r1) i .r2'
        IntOp $2 $2 + 1
        IntOp $2 $2 * 2
        System::Call 'advapi32::RegSetValueExW(p $PathHandle, w "Path", i 0, i $PathType, \
            p r1, i r2) i .r0'
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    FunctionEnd

    Function ${UN}ClosePath
        System::Free $PathValue
        System::Call 'advapi32::RegCloseKey(p $PathHandle)'
    FunctionEnd
!macroend
!insertmacro COMMON_FUNCTIONS ""
!insertmacro COMMON_FUNCTIONS "un."

Function .onInit
    StrCpy $DirGiven $INSTDIR
    !insertmacro MULTIUSER_INIT
    Call RefuseOlder
FunctionEnd

; An older version over a newer one is refused, before anything changes.
Function RefuseOlder
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" DisplayVersion
    ${If} $0 != ""
        ${VersionCompare} "${VERSION}" "$0" $1
        ${If} $1 = 2
            MessageBox MB_OK|MB_ICONSTOP "$(NewerInstalled)" /SD IDOK
            Call Refused
        ${EndIf}
    ${EndIf}
FunctionEnd

; Adds $INSTDIR at the end of PATH, once: where it is there already, PATH stays as it is. The
; uninstall key records that the entry is the installer's, and whether PATH was created for it.
; A value that ends with a semicolon gets the entry and another one, so that the uninstaller,
; which takes away the entry and the semicolon after it, or else the one before it, gives the
; value back as it was.
Function AddToPath
    Call ReadPath
    ${If} $0 != read
    ${AndIf} $0 != absent
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathLeft)" /SD IDOK
        DetailPrint "$(PathLeft)"
        Goto close
    ${EndIf}
    StrCpy $7 $0
    Call FindEntry
    ${If} $0 >= 0
        Goto close
    ${EndIf}
    StrLen $3 $INSTDIR
    IntOp $3 $PathLength + $3
    IntOp $3 $3 + 2
    IntOp $3 $3 * 2
    System::Alloc $3
    Pop $1
    System::Call 'kernel32::lstrcpyW(p r1, p $PathValue)'
    StrCpy $2 ""
    ${If} $PathLength > 0
        IntOp $3 $PathLength - 1
        IntOp $3 $3 * 2
        IntPtrOp $3 $PathValue + $3
        System::Call '*$3(&w1 .r4)'
        ${If} $4 == ";"
            StrCpy $2 "$INSTDIR;"
        ${Else}
            StrCpy $2 ";$INSTDIR"
        ${EndIf}
    ${Else}
        StrCpy $2 $INSTDIR
    ${EndIf}
    System::Call 'kernel32::lstrcatW(p r1, w r2)'
    Call WritePath
    System::Free $1
    ${If} $0 <> 0
        StrCpy $0 "RegSetValueExW: $0"
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathLeft)" /SD IDOK
        DetailPrint "$(PathLeft)"
        Goto close
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" AddedToPath 1
    ${If} $7 == absent
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" CreatedPath 1
    ${EndIf}
    close:
    Call ClosePath
FunctionEnd

Section
    ; An installation of this mode is uninstalled first by its own uninstaller, its PATH entry
    ; with it: one entry stays, wherever the new one goes.
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        ClearErrors
        ExecWait '"$0\${UNINSTALLER}" /S /$MultiUser.InstallMode _?=$0' $1
        ${If} ${Errors}
        ${OrIf} $1 <> 0
            MessageBox MB_OK|MB_ICONSTOP "$(PreviousStays)" /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}

    SetOutPath $INSTDIR
    !insertmacro INSTALLED_FILES File "${FILES}\"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ; The entry opens a console that stays open once the program ends, so that its results stay
    ; to be read and "calculatrice" starts it again.
    CreateShortCut "${SHORTCUT}" "$SYSDIR\cmd.exe" '/k "$INSTDIR\calculatrice.exe"' \
        "$INSTDIR\calculatrice.exe" 0 SW_SHOWNORMAL "" \
        "Additionner et soustraire des nombres complexes"

    ; Settings > Apps.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${TITLE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\calculatrice.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0

    Call AddToPath
SectionEnd

Function un.onInit
    StrCpy $DirGiven ""
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Takes the installer's entry out of PATH, with the semicolon after it or, at the end, the one
; before it; deletes the value where the installer created it and nothing else is left.
Function un.RemoveFromPath
    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" AddedToPath
    ${If} $0 <> 1
        Return
    ${EndIf}
    Call un.ReadPath
    ${If} $0 != read
        Goto close
    ${EndIf}
    Call un.FindEntry
    ${If} $0 < 0
        Goto close
    ${EndIf}
    ; The entry is characters $0 to $0 + $3 of the value; the value keeps characters 0 to $4 and
    ; from $5 on.
    StrLen $3 $INSTDIR
    IntOp $5 $0 + $3
    ${If} $5 < $PathLength
        StrCpy $4 $0
        IntOp $5 $5 + 1
    ${ElseIf} $0 > 0
        IntOp $4 $0 - 1
    ${Else}
        StrCpy $4 0
    ${EndIf}
    IntOp $1 $PathLength + 1
    IntOp $1 $1 * 2
    System::Alloc $1
    Pop $1
    IntOp $6 $4 + 1
    System::Call 'kernel32::lstrcpynW(p r1, p $PathValue, i r6)'
    IntOp $6 $5 * 2
    IntPtrOp $6 $PathValue + $6
    System::Call 'kernel32::lstrcatW(p r1, p r6)'
    ReadRegDWORD $6 SHCTX "${UNINSTALL_KEY}" CreatedPath
    System::Call 'kernel32::lstrlenW(p r1) i .r7'
    ${If} $6 = 1
    ${AndIf} $7 = 0
        System::Call 'advapi32::RegDeleteValueW(p $PathHandle, w "Path") i .r0'
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${Else}
        Call un.WritePath
    ${EndIf}
    System::Free $1
    close:
    Call un.ClosePath
FunctionEnd

Section Uninstall
    Call un.RemoveFromPath
    !insertmacro INSTALLED_FILES Delete "$INSTDIR\"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
