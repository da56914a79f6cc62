; The peer installer of the benchmark: the same silent job as our setup, made with NSIS.
;
;   makensis -INPUTCHARSET UTF8 -DFILES=<files.nsh> -DOUTFILE=<setup.exe> [-DSOLID] peer.nsi
;
; FILES names the list of File commands that bench/peer/stage.py writes from the payload's
; manifest. Without SOLID every file is compressed on its own; with SOLID the files form one
; zlib stream. Run with /S it installs what our setup installs silently: cwp.exe and the licence
; into the program folder, the templates and snippets into the public data folder, the two
; all-users shortcuts, the remembered choices and the uninstall entry.

Target amd64-unicode
!ifdef SOLID
  SetCompressor /SOLID zlib
!else
  SetCompressor zlib
!endif
CRCCheck on

!define PRODUCT "Traitement de texte Corvelle"
!define DESCRIPTION "Traitement de texte compact, rapide, puissant, et par dessus tout pratique"
!define SETTINGS_KEY "Software\Corvelle Word Processor\Install"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelle Word Processor"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Corvelle"
RequestExecutionLevel admin
ShowInstDetails nevershow

Page directory
Page instfiles

Section "Install"
  ; The templates and snippets go to the all-users data folder, the shortcuts to the all-users
  ; Start menu and desktop.
  SetShellVarContext all
  !include "${FILES}"

  ; A shortcut starts in the folder that $OUTDIR names.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\cwp.exe" "" "" "" "" "" "${DESCRIPTION}"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\cwp.exe" "" "" "" "" "" "${DESCRIPTION}"

  WriteRegStr HKCU "${SETTINGS_KEY}" "MAINDIR" "$INSTDIR"
  WriteRegDWORD HKCU "${SETTINGS_KEY}" "INSTALLTOALL" 1
  WriteRegDWORD HKCU "${SETTINGS_KEY}" "DSKSHORTCUT" 1
  WriteRegDWORD HKCU "${SETTINGS_KEY}" "LAUNCH" 1

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cwp.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "5.0.0.12"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 3072
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Corvelle Word Processor Team"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\cwp.exe" -ui'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\cwp.exe" -ui /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd
