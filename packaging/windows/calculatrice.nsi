; The Windows installer: the .zip's files in the user's own programs folder, without
; administrator rights, or in Program Files for all users (/AllUsers); a Start menu entry; the
; folder on PATH; an entry in Settings > Apps whose uninstaller takes all of it back. One
; installation at a time, whole or absent: neither the installer nor the uninstaller changes
; anything while the program runs (status 3).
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
!define PUBLISHER "Les auteurs de calculatrice"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\calculatrice"
!define UNINSTALLER "desinstaller.exe"
!define SHORTCUT "$SMPROGRAMS\${TITLE}.lnk"
!define README_SHORTCUT "$SMPROGRAMS\${TITLE} - Lisez-moi.lnk"
; The status of an installer or an uninstaller that changed nothing because the program runs.
!define STATUS_BUSY 3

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
!include WinMessages.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; Every page's words are the project's own (the LangStrings below): NSIS's French gives the
; program's name a masculine, and its sizes a decimal point.
!define MULTIUSER_PAGE_CUSTOMFUNCTION_SHOW ModeHeader
!define MULTIUSER_INSTALLMODEPAGE_TEXT_TOP "$(ModeTop)"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_HEADER_SUBTEXT "$(DirectorySubtitle)"
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(DirectoryTop)"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No picture: NSIS's own would stand for the program. The text takes the room the picture
; leaves, and enough height that the path does not push it against the checkboxes.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW HidePicture
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
; Both unchecked: the user chooses, and /S runs neither.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_RUN_TEXT "$(FinishRun)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LISEZMOI.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(FinishReadme)"
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_HEADER_SUBTEXT "$(UninstallSubtitle)"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallTop)"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(UninstallLocation)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; NSIS writes sizes with a decimal point: the directory page shows none.
SpaceTexts none

; French first: Windows in another language than these two gets the program's own.
!insertmacro MUI_LANGUAGE French
!insertmacro MUI_LANGUAGE English

LangString AllUsersNotPossible ${LANG_FRENCH} \
    "Seul un administrateur peut installer la calculatrice pour tous les utilisateurs."
LangString AllUsersNotPossible ${LANG_ENGLISH} \
    "Only an administrator can install $(^Name) for all users."
LangString NewerInstalled ${LANG_FRENCH} \
    "Une version plus récente de la calculatrice ($0) est déjà installée. L'installation de la \
    version ${VERSION} est annulée : rien n'a été modifié."
LangString NewerInstalled ${LANG_ENGLISH} \
    "calculatrice $0 is installed already, newer than this version, ${VERSION}: nothing was \
    changed."
LangString PreviousStays ${LANG_FRENCH} \
    "La version installée dans $0 n'a pas pu être désinstallée : rien n'a été modifié."
LangString PreviousStays ${LANG_ENGLISH} \
    "The version installed in $0 could not be uninstalled: nothing was changed."
LangString PathLeft ${LANG_FRENCH} \
    "Windows cherche les commandes dans le PATH, une liste de dossiers. L'installation n'a pas \
    pu le modifier sans risque : elle l'a laissé tel quel. La commande calculatrice ne sera \
    donc pas trouvée dans un terminal ; l'entrée « ${TITLE} » du menu Démarrer lance \
    quand même le programme."
LangString PathLeft ${LANG_ENGLISH} \
    "PATH, the folders where Windows looks for commands, could not be changed safely and was \
    left as it was: the command calculatrice will not be found in a console. The Start menu \
    entry “${TITLE}” starts the program."

LangString ModeTitle ${LANG_FRENCH} "Pour qui installer la calculatrice ?"
LangString ModeTitle ${LANG_ENGLISH} "Who calculatrice is for?"
LangString ModeSubtitle ${LANG_FRENCH} "Seulement pour vous, ou pour tous les utilisateurs de cet \
    ordinateur."
LangString ModeSubtitle ${LANG_ENGLISH} "Only for you, or for every user of this computer."
LangString ModeTop ${LANG_FRENCH} "Choisissez si vous installez la calculatrice seulement pour \
    vous ou pour tous les utilisateurs de cet ordinateur.$Installed $(^ClickNext)"
LangString ModeTop ${LANG_ENGLISH} "Choose whether calculatrice is only for you or for every \
    user of this computer.$Installed $(^ClickNext)"
LangString InstalledAllUsers ${LANG_FRENCH} "$\r$\n$\r$\nLa calculatrice est déjà installée pour \
    tous les utilisateurs. L'installer seulement pour vous remplace cette installation."
LangString InstalledAllUsers ${LANG_ENGLISH} "$\r$\n$\r$\ncalculatrice is installed for all users \
    already. Installing it only for you replaces that installation."
LangString InstalledCurrentUser ${LANG_FRENCH} "$\r$\n$\r$\nLa calculatrice est déjà installée \
    seulement pour vous. L'installer pour tous les utilisateurs remplace cette installation."
LangString InstalledCurrentUser ${LANG_ENGLISH} "$\r$\n$\r$\ncalculatrice is installed only for \
    you already. Installing it for all users replaces that installation."
LangString DirectoryTop ${LANG_FRENCH} "La calculatrice sera installée dans le dossier ci-dessous. \
    Pour en choisir un autre, cliquez sur Parcourir. $(^ClickInstall)"
LangString DirectoryTop ${LANG_ENGLISH} "calculatrice will be installed in the folder below. To \
    choose another one, click Browse. $(^ClickInstall)"
LangString DirectorySubtitle ${LANG_FRENCH} "Choisissez le dossier où installer la calculatrice."
LangString DirectorySubtitle ${LANG_ENGLISH} "Choose the folder where calculatrice goes."
LangString FinishTitle ${LANG_FRENCH} "La calculatrice est installée"
LangString FinishTitle ${LANG_ENGLISH} "calculatrice is installed"
LangString FinishText ${LANG_FRENCH} "Dossier d'installation : $INSTDIR$\r$\n$\r$\nPour lancer \
    la calculatrice, ouvrez le menu Démarrer et choisissez « ${TITLE} »."
LangString FinishText ${LANG_ENGLISH} "Installation folder: $INSTDIR$\r$\n$\r$\nTo start \
    calculatrice, open the Start menu and choose “${TITLE}”."
LangString FinishRun ${LANG_FRENCH} "Lancer la calculatrice"
LangString FinishRun ${LANG_ENGLISH} "Start calculatrice"
LangString FinishReadme ${LANG_FRENCH} "Ouvrir le guide (LISEZMOI.txt)"
LangString FinishReadme ${LANG_ENGLISH} "Open the guide (LISEZMOI.txt)"
LangString UninstallSubtitle ${LANG_FRENCH} "Supprimer la calculatrice de cet ordinateur."
LangString UninstallSubtitle ${LANG_ENGLISH} "Remove calculatrice from this computer."
LangString UninstallTop ${LANG_FRENCH} "La calculatrice sera supprimée de cet ordinateur, avec ses \
    entrées du menu Démarrer ; son dossier sera retiré du PATH. $(^ClickUninstall)"
LangString UninstallTop ${LANG_ENGLISH} "calculatrice will be removed from this computer, with \
    its Start menu entries; its folder will be taken off PATH. $(^ClickUninstall)"
LangString UninstallLocation ${LANG_FRENCH} "Dossier :"
LangString UninstallLocation ${LANG_ENGLISH} "Folder:"
LangString Busy ${LANG_FRENCH} "La calculatrice est ouverte : il faut la fermer pour \
    continuer.$\r$\n$\r$\nFermez-la (tapez 3 au menu, puis Entrée, ou fermez sa fenêtre), puis \
    cliquez sur Réessayer. Annuler arrête tout, sans rien modifier.$\r$\n$\r$\nFichier \
    utilisé : $R9"
LangString Busy ${LANG_ENGLISH} "calculatrice is open: close it to go on.$\r$\n$\r$\nClose it \
    (type 3 at the menu, then Enter, or close its window), then click Retry. Cancel stops \
    here, and changes nothing.$\r$\n$\r$\nFile in use: $R9"
LangString OtherRefused ${LANG_FRENCH} "La calculatrice est déjà installée pour tous les \
    utilisateurs, dans $OtherLocation : vous pouvez l'utiliser depuis le menu Démarrer. Seul \
    un administrateur peut remplacer cette installation ; rien n'a été modifié."
LangString OtherRefused ${LANG_ENGLISH} "calculatrice is installed for all users already, in \
    $OtherLocation: you can use it from the Start menu. Only an administrator can replace that \
    installation; nothing was changed."
LangString ReplacingOther ${LANG_FRENCH} "Remplacement de l'installation de la calculatrice dans \
    $OtherLocation"
LangString ReplacingOther ${LANG_ENGLISH} "Replacing the installation of calculatrice in \
    $OtherLocation"
LangString FolderStays ${LANG_FRENCH} "Le dossier $INSTDIR est vide, mais n'a pas pu être \
    supprimé : une fenêtre ouverte sur ce dossier (Explorateur ou terminal) l'en empêche sans \
    doute. Fermez-la, puis supprimez ce dossier."
LangString FolderStays ${LANG_ENGLISH} "The folder $INSTDIR is empty, but could not be deleted: a \
    window open on it (Explorer or a console) likely prevents it. Close it, then delete the \
    folder."

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} FileDescription "Installation de la calculatrice"
VIAddVersionKey /LANG=${LANG_FRENCH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} InternalName "calculatrice"
VIAddVersionKey /LANG=${LANG_FRENCH} LegalCopyright "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_FRENCH} OriginalFilename "calculatrice-${VERSION}-win64-setup.exe"
VIAddVersionKey /LANG=${LANG_FRENCH} ProductName "calculatrice"
VIAddVersionKey /LANG=${LANG_FRENCH} ProductVersion "${VERSION}"

Var Installed      ; what the first page says of an installation for the other users, or ""
Var OtherMode      ; that installation's mode, AllUsers or CurrentUser, and its folder
Var OtherLocation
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

; Leaves in $R9 the first file of the installation that cannot be changed, where $R9 is "": one
; that Windows will not open for writing, and share with no other program, as it does not while
; the program runs from it. A file that is not there is no hindrance.
!define ERROR_PATH_NOT_FOUND 3
!macro FILE_FREE FILE
    ${If} $R9 == ""
        System::Call 'kernel32::CreateFileW(w "${FILE}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) \
            p .r1 ?e' ; GENERIC_WRITE, no sharing, OPEN_EXISTING
        Pop $2
        ${If} $1 P= -1
            ${If} $2 <> ${ERROR_FILE_NOT_FOUND}
            ${AndIf} $2 <> ${ERROR_PATH_NOT_FOUND}
                StrCpy $R9 "${FILE}"
            ${EndIf}
        ${Else}
            System::Call 'kernel32::CloseHandle(p r1)'
        ${EndIf}
    ${EndIf}
!macroend

; What the installer and the uninstaller share.
!macro COMMON_FUNCTIONS UN
    ; Before anything changes: while a file of the installation in $0 cannot be changed, the
    ; program open, says so until the user closes it, or cancels; silently, or once cancelled,
    ; ends with ${STATUS_BUSY}, nothing changed.
    Function ${UN}WaitFree
        ${If} $0 == ""
            Return
        ${EndIf}
        again:
        StrCpy $R9 ""
        !insertmacro INSTALLED_FILES "!insertmacro FILE_FREE" "$0\"
        ${If} $R9 != ""
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Busy)" /SD IDCANCEL IDRETRY again
            SetErrorLevel ${STATUS_BUSY}
            Quit
        ${EndIf}
    FunctionEnd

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

Function ModeHeader
    !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
FunctionEnd

; Moves the control on the finish page to the left, where the picture was, and widens it by
; as much: from 120 dialog units to 10, which is as far from the page's edge as the other pages'
; text. Its left edge in pixels, over 12, is 10 units.
!macro TO_LEFT CONTROL
    System::Call '*(i, i, i, i) p .r0'
    System::Call 'user32::GetWindowRect(p ${CONTROL}, p r0)'
    System::Call 'user32::MapWindowPoints(p 0, p $mui.FinishPage, p r0, i 2)'
    System::Call '*$0(i .r1, i .r2, i .r3, i .r4)'
    System::Free $0
    IntOp $5 $1 / 12
    IntOp $6 $3 - $5
    IntOp $7 $4 - $2
    ; SWP_NOZORDER | SWP_NOACTIVATE
    System::Call 'user32::SetWindowPos(p ${CONTROL}, p 0, i r5, i r2, i r6, i r7, i 0x14)'
!macroend

Function HidePicture
    ShowWindow $mui.FinishPage.Image ${SW_HIDE}
    !insertmacro TO_LEFT $mui.FinishPage.Title
    !insertmacro TO_LEFT $mui.FinishPage.Text
    !insertmacro TO_LEFT $mui.FinishPage.Run
    !insertmacro TO_LEFT $mui.FinishPage.ShowReadme
FunctionEnd

; As the Start menu entry does, in the user's own folder.
Function StartProgram
    ExecShell "" "${SHORTCUT}"
FunctionEnd

; The installation for the other set of users, where there is one: its mode ($OtherMode) and
; folder ($OtherLocation), and what the first page says of it. One installation at a time: this
; one replaces it, where the rights allow.
Function FindOther
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" InstallLocation
    ${If} $MultiUser.InstallMode == AllUsers
        StrCpy $OtherLocation $1
        StrCpy $OtherMode CurrentUser
    ${Else}
        StrCpy $OtherLocation $0
        StrCpy $OtherMode AllUsers
    ${EndIf}
    ${If} $OtherLocation == ""
        StrCpy $OtherMode ""
    ${EndIf}
    StrCpy $Installed ""
    ${If} $0 != ""
        StrCpy $Installed "$(InstalledAllUsers)"
    ${ElseIf} $1 != ""
        StrCpy $Installed "$(InstalledCurrentUser)"
    ${EndIf}
FunctionEnd

; An older version over a newer one is refused, before anything changes; so is an installation
; for the current user over one for all users, where only an administrator may remove that one.
Function RefuseOlder
    Call FindOther
    ${If} $OtherMode == AllUsers
    ${AndIf} $MultiUser.Privileges != Admin
    ${AndIf} $MultiUser.Privileges != Power
        MessageBox MB_OK|MB_ICONSTOP "$(OtherRefused)" /SD IDOK
        Call Refused
    ${EndIf}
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

; Uninstalls the installation in $0, of mode $1, by its own uninstaller, its PATH entry with it.
; Its uninstaller changes nothing unless it can remove all of it: where it fails, the
; installation stays whole, and so does any other.
Function UninstallPrevious
    ${If} $0 == ""
    ${OrIfNot} ${FileExists} "$0\${UNINSTALLER}"
        Return
    ${EndIf}
    ClearErrors
    ExecWait '"$0\${UNINSTALLER}" /S /$1 _?=$0' $2
    ${If} ${Errors}
    ${OrIf} $2 <> 0
        MessageBox MB_OK|MB_ICONSTOP "$(PreviousStays)" /SD IDOK
        ${If} $2 = ${STATUS_BUSY}
            SetErrorLevel ${STATUS_BUSY}
        ${Else}
            SetErrorLevel 2
        ${EndIf}
        Quit
    ${EndIf}
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
FunctionEnd

; Adds the size of a file, in bytes, to $R8.
!macro ADD_SIZE FILE
    FileOpen $1 "${FILE}" r
    FileSeek $1 0 END $2
    FileClose $1
    IntOp $R8 $R8 + $2
!macroend

Section
    ; Nothing changes before every file to replace can be: those of the installation of this
    ; mode, of the other one, and of the folder chosen.
    ReadRegStr $3 SHCTX "${UNINSTALL_KEY}" InstallLocation
    StrCpy $0 $3
    Call WaitFree
    StrCpy $0 $OtherLocation
    Call WaitFree
    StrCpy $0 $INSTDIR
    Call WaitFree

    ; The installations found are uninstalled first: one entry stays in Settings > Apps and in
    ; PATH, wherever the new one goes.
    StrCpy $0 $3
    StrCpy $1 $MultiUser.InstallMode
    Call UninstallPrevious
    ${If} $OtherMode != ""
        DetailPrint "$(ReplacingOther)"
        StrCpy $0 $OtherLocation
        StrCpy $1 $OtherMode
        Call UninstallPrevious
    ${EndIf}

    SetOutPath $INSTDIR
    !insertmacro INSTALLED_FILES File "${FILES}\"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ; The entry opens a console that stays open once the program ends, so that its results stay
    ; to be read and "calculatrice" starts it again. It starts in the user's own folder, which
    ; Windows reads from the variable when it opens the entry (the entry of an installation for
    ; all users serves each of them): a console left open does not hold the program's folder,
    ; and the files that it reads and writes are the user's.
    StrCpy $OUTDIR "%USERPROFILE%"
    CreateShortCut "${SHORTCUT}" "$SYSDIR\cmd.exe" '/k "$INSTDIR\calculatrice.exe"' \
        "$INSTDIR\calculatrice.exe" 0 SW_SHOWNORMAL "" \
        "Additionner et soustraire des nombres complexes"
    CreateShortCut "${README_SHORTCUT}" "$INSTDIR\LISEZMOI.txt" "" "" 0 SW_SHOWNORMAL "" \
        "Le guide de la calculatrice"
    SetOutPath $INSTDIR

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
    ; The files' size in kilobytes, counted here: FileFunc's GetSize writes its own, in English,
    ; on the progress page.
    StrCpy $R8 0
    !insertmacro INSTALLED_FILES "!insertmacro ADD_SIZE" "$INSTDIR\"
    !insertmacro ADD_SIZE "$INSTDIR\${UNINSTALLER}"
    IntOp $R8 $R8 + 1023
    IntOp $R8 $R8 / 1024
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $R8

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
    StrCpy $0 $INSTDIR
    Call un.WaitFree
    Call un.RemoveFromPath
    !insertmacro INSTALLED_FILES Delete "$INSTDIR\"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    Delete "${README_SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${If} ${FileExists} "$INSTDIR"
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderStays)" /SD IDOK
        DetailPrint "$(FolderStays)"
    ${EndIf}
SectionEnd
