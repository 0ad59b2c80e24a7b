# SPDX-License-Identifier: MIT
# The Windows installer of Kestrova, Orlisk and the bank tool quizbanco.
#
#   makensis -DVERSAO=1.0.0 -DORIGEM=<staged folder> -DLISTAS=<folder of the
#            file lists> -DLICENCA=<LICENSE> -DICONE=<mainicon.ico>
#            -DSAIDA=<setup.exe> questionario.nsi
#
# ORIGEM holds what is installed: the programs, the Qt and MinGW DLLs and
# plugins, and one folder per program with its bank. LISTAS holds
# arquivos.nsh (the File lines), remocao.nsh (the Delete and RMDir lines of
# exactly those files and folders) and somente_leitura.nsh (the banks).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define NOME "Questionário"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Questionario"
!define MENU "$SMPROGRAMS\${NOME}"

Name "${NOME} ${VERSAO}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${NOME}"
InstallDirRegKey HKLM "${CHAVE}" "InstallLocation"
BrandingText "${NOME} ${VERSAO}"

!include "MUI2.nsh"
!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!insertmacro MUI_PAGE_LICENSE "${LICENCA}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

VIProductVersion "${VERSAO}.0"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador de Kestrova e Orlisk"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" "Licença MIT"

Section "Instalar"
  SetShellVarContext all
  !include "${LISTAS}\arquivos.nsh"
  # The banks are only read, as on Linux.
  !include "${LISTAS}\somente_leitura.nsh"

  CreateDirectory "${MENU}"
  # A shortcut's working folder is the current output path when it is made:
  # each program starts in its bank folder, where it looks for its tables.
  SetOutPath "$INSTDIR\Kestrova"
  CreateShortcut "${MENU}\Kestrova.lnk" "$INSTDIR\kestrova.exe" "" "$INSTDIR\kestrova.exe" 0
  SetOutPath "$INSTDIR\Orlisk"
  CreateShortcut "${MENU}\Orlisk.lnk" "$INSTDIR\orlisk.exe" "" "$INSTDIR\orlisk.exe" 0
  SetOutPath "$INSTDIR"
  CreateShortcut "${MENU}\Ferramenta de bancos (quizbanco).lnk" "$SYSDIR\cmd.exe" \
    '/k "$INSTDIR\quizbanco.exe" --help'
  CreateShortcut "${MENU}\Desinstalar.lnk" "$INSTDIR\Desinstalar.exe"

  WriteUninstaller "$INSTDIR\Desinstalar.exe"
  WriteRegStr HKLM "${CHAVE}" "DisplayName" "${NOME} (Kestrova e Orlisk)"
  WriteRegStr HKLM "${CHAVE}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE}" "Publisher" "${NOME}"
  WriteRegStr HKLM "${CHAVE}" "DisplayIcon" "$INSTDIR\kestrova.exe"
  WriteRegStr HKLM "${CHAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr HKLM "${CHAVE}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  WriteRegDWORD HKLM "${CHAVE}" "NoModify" 1
  WriteRegDWORD HKLM "${CHAVE}" "NoRepair" 1
SectionEnd

# Removes exactly what was installed; a folder is removed only when nothing
# of the user's is left in it.
Section "Uninstall"
  SetShellVarContext all
  Delete "${MENU}\Kestrova.lnk"
  Delete "${MENU}\Orlisk.lnk"
  Delete "${MENU}\Ferramenta de bancos (quizbanco).lnk"
  Delete "${MENU}\Desinstalar.lnk"
  RMDir "${MENU}"
  !include "${LISTAS}\remocao.nsh"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CHAVE}"
SectionEnd
