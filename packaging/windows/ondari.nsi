; The Windows installer of Ondari: ondari-setup-<version>.exe.
;
; Built by tools/windows/make_setup.sh with Debian's makensis, which passes:
;   VERSION   the game's version, 1.2.3 (CMake's project version)
;   STAGE     the unpacked Windows zip: ondari.exe, ondari-report.exe, ondari-centre.exe, assets/, RESEARCH_BASIS.md,
;             FONT_LICENSE.txt, THIRD_PARTY_NOTICES.txt
;   ICON      ondari.ico, the game's icon
;   WELCOME   the picture of the welcome and finish pages (164 x 314 BMP)
;   OUTFILE   the installer to write
;   SIGN      (only when signing) a command that signs the file named by its last argument
;
; By default it installs for the user who runs it, with no administrator
; rights, into %LOCALAPPDATA%\Programs\Ondari. With /AllUsers, run as
; administrator, it installs for every user into Program Files. /S installs
; silently, /D=<folder> (last on the command line) picks another folder.
; Installing over an older version replaces it under the same Apps entry.
; The uninstaller removes the program and its shortcuts; the logs, which an
; installed copy keeps in each user's %LOCALAPPDATA%\Ondari\session_logs
; (the marker file below tells the game so) or in the folder its settings
; name, are never touched, and its last page says where they are.
;
; It stops, with a message (in silent mode only the exit code), when
;   740  /AllUsers without administrator rights;
;     3  the other kind of installation is there (for this user when
;        installing for all, or for all when installing for this user):
;        remove that one first, so that Apps and the desktop show one 온다리;
;     4  a newer version is installed, unless /Downgrade is given.
; NSIS's own codes stand besides: 1 cancelled by the user, 2 stopped by an error.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define PRODUCT "온다리"
!define PUBLISHER "Ondari"
!define APPS_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ondari"
!define MARKER "ondari-installed.txt"
!define UNINSTALLER "uninstall.exe"
!define GAME_LINK "온다리.lnk"
!define REPORT_LINK "온다리 기록 보기.lnk"
; Error code for "needs administrator rights" (ERROR_ELEVATION_REQUIRED).
!define NEEDS_ADMIN 740
!define OTHER_KIND_INSTALLED 3
!define NEWER_INSTALLED 4

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Ondari"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; A file that cannot be replaced stops the installation with an error (in
; silent mode its exit code) instead of leaving an older file behind.
AllowSkipFiles off

!ifdef SIGN
  ; The uninstaller is made while the installer is built: signed then.
  !uninstfinalize '"${SIGN}" "%1"' = 0
!endif

; "1" when installing for every user of the PC, read from /AllUsers.
Var AllUsers
; Where the uninstalled copy's logs are, for its last page.
Var LogFolder

; -------------------------------------------------------------- pages --

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOME}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "설치를 그만둘까요?"
!define MUI_UNABORTWARNING
!define MUI_UNABORTWARNING_TEXT "지우기를 그만둘까요?"

!define MUI_WELCOMEPAGE_TITLE "온다리를 설치합니다"
!define MUI_WELCOMEPAGE_TEXT "온다리는 얼굴을 보고 어떤 마음인지 고르는 훈련 게임입니다.$\r$\n$\r$\n이 컴퓨터에 온다리를 설치하려면 '설치'를 누르세요."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW LargeWelcomeTitle
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "설치를 마쳤습니다"
!define MUI_FINISHPAGE_TEXT "바탕 화면이나 시작 메뉴의 '온다리'를 누르면 게임이 시작됩니다.$\r$\n$\r$\n'온다리 기록 보기'는 게임 기록을 보여 줍니다. 기록은 온다리를 업데이트하거나 지워도 그대로 남습니다."
!define MUI_FINISHPAGE_RUN "$INSTDIR\ondari.exe"
!define MUI_FINISHPAGE_RUN_TEXT "지금 온다리 시작하기"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW LargeFinishTitle
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "온다리를 이 컴퓨터에서 지웁니다. 게임 기록은 지우지 않고 그대로 둡니다.$\r$\n'제거'를 누르세요."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "온다리를 지웠습니다"
!define MUI_FINISHPAGE_TEXT "게임 기록은 지우지 않았습니다.$\r$\n$\r$\n기록이 있는 곳: $LogFolder"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.LargeFinishTitle
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "Korean"
; Large, plain type for older eyes: the language file's default is 9 points.
SetFont /LANG=${LANG_KOREAN} "Malgun Gothic" 12

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_KOREAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_KOREAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_KOREAN} "FileDescription" "온다리 설치 프로그램"
VIAddVersionKey /LANG=${LANG_KOREAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "LegalCopyright" "Copyright 2026 the Ondari developers"

; The pages' titles a size above their text (Modern UI fixes them at 12 points).
!macro LargeTitle control
  CreateFont $0 "$(^Font)" 16 700
  SendMessage ${control} ${WM_SETFONT} $0 1
!macroend
Function LargeWelcomeTitle
  !insertmacro LargeTitle $mui.WelcomePage.Title
FunctionEnd
Function LargeFinishTitle
  !insertmacro LargeTitle $mui.FinishPage.Title
FunctionEnd
Function un.LargeFinishTitle
  !insertmacro LargeTitle $mui.FinishPage.Title
FunctionEnd

; ----------------------------------------------------- who and where --

; Stops with a message (in silent mode only the exit code) unless this
; process has administrator rights.
!macro RequireAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "모든 사용자에게 설치하거나 지우려면 관리자 권한으로 실행하세요." /SD IDOK
    SetErrorLevel ${NEEDS_ADMIN}
    Quit
  ${EndIf}
!macroend

; A game left open would keep ondari.exe from being replaced or removed.
; Closed the way its close button closes it, it writes its session's row
; ("stopped") and ends, and only then do its files go. Asked first when
; someone watches; at most a few windows, each given 10 seconds.
!define SYNCHRONIZE 0x00100000
!macro CloseRunningGame un
  Function ${un}CloseRunningGame
    FindWindow $0 "SDL_app" "Ondari"
    ${If} $0 = 0
      Return
    ${EndIf}
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "온다리가 열려 있습니다. '확인'을 누르면 온다리를 닫고 계속합니다.$\r$\n하던 게임은 '중간에 멈춤'으로 기록됩니다." /SD IDOK IDOK close
    Quit
    close:
    ${For} $1 1 5
      FindWindow $0 "SDL_app" "Ondari"
      ${If} $0 = 0
        ${Break}
      ${EndIf}
      System::Call 'user32::GetWindowThreadProcessId(p r0, *i 0 r2)'
      System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r2) p .r3'
      SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
      System::Call 'kernel32::WaitForSingleObject(p r3, i 10000)'
      System::Call 'kernel32::CloseHandle(p r3)'
    ${Next}
  FunctionEnd
!macroend
!insertmacro CloseRunningGame ""
!insertmacro CloseRunningGame "un."

Function .onInit
  ; /D=<folder> sets $INSTDIR before this runs; the default is left only then.
  StrCpy $R0 "$LOCALAPPDATA\Programs\Ondari"
  ${GetParameters} $R1
  ClearErrors
  ${GetOptions} $R1 "/AllUsers" $R2
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    !insertmacro RequireAdmin
    SetShellVarContext all
  ${EndIf}
  ; One kind of installation at a time: two would show two 온다리 in Apps
  ; and on the desktop.
  ${If} $AllUsers == 1
    ReadRegStr $R4 HKCU "${APPS_KEY}" "InstallLocation"
    StrCpy $R5 "이 사용자에게만"
  ${Else}
    ReadRegStr $R4 HKLM "${APPS_KEY}" "InstallLocation"
    StrCpy $R5 "모든 사용자에게"
  ${EndIf}
  ${If} $R4 != ""
    MessageBox MB_ICONSTOP "온다리가 이미 $R5 설치되어 있습니다 ($R4).$\r$\n그것을 먼저 지운 다음 다시 설치하세요." /SD IDOK
    SetErrorLevel ${OTHER_KIND_INSTALLED}
    Quit
  ${EndIf}
  ; An older installer over a newer version only when asked for.
  ReadRegStr $R4 SHCTX "${APPS_KEY}" "DisplayVersion"
  ${If} $R4 != ""
    ${VersionCompare} $R4 "${VERSION}" $R5
    ClearErrors
    ${GetOptions} $R1 "/Downgrade" $R2
    ${If} $R5 == 1
    ${AndIf} ${Errors}
      MessageBox MB_ICONSTOP "더 새 버전의 온다리($R4)가 설치되어 있습니다. 이 설치 프로그램은 ${VERSION}입니다.$\r$\n예전 버전으로 되돌리려면 /Downgrade를 붙여 실행하세요." /SD IDOK
      SetErrorLevel ${NEWER_INSTALLED}
      Quit
    ${EndIf}
  ${EndIf}
  ${If} $INSTDIR == $R0
    ; An update goes where the installed version is.
    ReadRegStr $R3 SHCTX "${APPS_KEY}" "InstallLocation"
    ${If} $R3 != ""
      StrCpy $INSTDIR $R3
    ${ElseIf} $AllUsers == 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Ondari"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  ; An installation for every user is the one HKLM records with this folder.
  ReadRegStr $R0 HKLM "${APPS_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    !insertmacro RequireAdmin
    SetShellVarContext all
  ${EndIf}
  ; The folder the game writes its logs to for this user, as the game
  ; itself finds it (settings file included), asked before it goes.
  ReadEnvStr $LogFolder "LOCALAPPDATA"
  StrCpy $LogFolder "$LogFolder\Ondari\session_logs"
  GetTempFileName $R1
  nsExec::Exec '"$INSTDIR\ondari-report.exe" --log-folder "$R1"'
  Pop $R2
  ${If} $R2 == 0
    ClearErrors
    FileOpen $R3 $R1 r
    ${IfNot} ${Errors}
      FileReadUTF16LE $R3 $R4
      FileClose $R3
      ${If} $R4 != ""
        StrCpy $LogFolder $R4
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Delete $R1
FunctionEnd

; ----------------------------------------------------------- install --

Section
  Call CloseRunningGame
  SetOutPath "$INSTDIR"
  ; An update: the older version's pictures go first, so that none it had
  ; and this one lacks stays behind. Only in a folder Ondari installed.
  ${If} ${FileExists} "$INSTDIR\${MARKER}"
    RMDir /r "$INSTDIR\assets"
  ${EndIf}
  File "${STAGE}/ondari.exe"
  File "${STAGE}/ondari-report.exe"
  ; The centre's service, for the PC that IT makes the centre: no shortcut,
  ; it runs as a scheduled task or under a service wrapper (docs/centre.md).
  File "${STAGE}/ondari-centre.exe"
  File "${STAGE}/RESEARCH_BASIS.md"
  File "${STAGE}/FONT_LICENSE.txt"
  File "${STAGE}/THIRD_PARTY_NOTICES.txt"
  File /r "${STAGE}/assets"
  File "${__FILEDIR__}/${MARKER}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The shortcuts start in the program's folder; all show the game's icon.
  ; The report program opens the browser and ends: its console stays small.
  CreateShortcut "$SMPROGRAMS\${GAME_LINK}" "$INSTDIR\ondari.exe" "" "$INSTDIR\ondari.exe" 0
  CreateShortcut "$SMPROGRAMS\${REPORT_LINK}" "$INSTDIR\ondari-report.exe" "" "$INSTDIR\ondari.exe" 0 \
      SW_SHOWMINIMIZED
  CreateShortcut "$DESKTOP\${GAME_LINK}" "$INSTDIR\ondari.exe" "" "$INSTDIR\ondari.exe" 0

  ; One entry in Settings > Apps, under HKCU for this user or HKLM for all.
  WriteRegStr SHCTX "${APPS_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${APPS_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${APPS_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${APPS_KEY}" "DisplayIcon" "$INSTDIR\ondari.exe,0"
  WriteRegStr SHCTX "${APPS_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${APPS_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${APPS_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${APPS_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${APPS_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${APPS_KEY}" "EstimatedSize" $0
SectionEnd

; --------------------------------------------------------- uninstall --

Section "Uninstall"
  Call un.CloseRunningGame
  Delete "$SMPROGRAMS\${GAME_LINK}"
  Delete "$SMPROGRAMS\${REPORT_LINK}"
  Delete "$DESKTOP\${GAME_LINK}"

  ; The installed files by name: anything else in the folder stays, and so
  ; does the folder then.
  Delete "$INSTDIR\ondari.exe"
  Delete "$INSTDIR\ondari-report.exe"
  Delete "$INSTDIR\ondari-centre.exe"
  Delete "$INSTDIR\RESEARCH_BASIS.md"
  Delete "$INSTDIR\FONT_LICENSE.txt"
  Delete "$INSTDIR\THIRD_PARTY_NOTICES.txt"
  RMDir /r "$INSTDIR\assets"
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  DeleteRegKey SHCTX "${APPS_KEY}"
SectionEnd
