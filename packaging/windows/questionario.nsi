# SPDX-License-Identifier: MIT
# The Windows installer of the quiz programs, the bank tool quizbanco and the
# teachers' editor, quizeditor.
#
#   makensis [-DASSINAR=scripts/assinar.sh] -DVERSAO=1.0.0 -DORIGEM=<staged folder> -DLISTAS=<folder of the
#            file lists> -DLICENCA=<LICENSE> -DICONE=<mainicon.ico>
#            -DSAIDA=<setup.exe> questionario.nsi
#
# ORIGEM holds what is installed: the programs, the tool, the editor, the Qt
# and MinGW DLLs and plugins, and Exemplos\<Program> with each program's
# sample bank. LISTAS holds arquivos.nsh (the File lines), remocao.nsh (the
# Delete and RMDir lines of exactly those files and folders),
# somente_leitura.nsh (the sample banks) and perfis.nsh (one line per
# program: its command name, its name, its two tables and its description).
#
# Command line (besides NSIS's own /S and /D=folder):
#   /AllUsers      for every user of the computer (needs administrator
#                  rights; the default for an administrator)
#   /CurrentUser   for the current user only, without administrator rights
#                  (the default for anyone else)
#   /BANCOS=folder the folder of the banks, e.g. a school's network share
#   /ICONES        also put icons on the desktop
#
# Where the banks live: in the public documents folder for every user
# (C:\Users\Public\Documents\Questionário\<Program>), in the user's own
# documents for a per-user installation. Every user of the computer may read
# and change files there without administrator rights, and Windows does not
# redirect writes there to a per-user copy (as it does under Program Files),
# so a teacher's change is the bank every student reads. The program data
# folder would need its permissions changed for that and is hidden from
# teachers looking for their bank.
#
# A bank folder that already holds a table of a program is never written:
# the installer keeps it as it is and says so; the uninstaller never touches
# the bank folder. The sample banks of this version stay in the program
# folder's Exemplos, where they can be copied from.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel highest
ManifestDPIAware true

!define NOME "Questionário"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Questionario"
!define MENU "$SMPROGRAMS\${NOME}"
!define EDITOR "Equipe do Questionário"
!define SITIO "https://github.com/questionario/questionario"

# With a certificate in the environment, the uninstaller and the installer
# are signed as they are written (scripts/assinar.sh).
!ifdef ASSINAR
  !uninstfinalize '"${ASSINAR}" "%1"'
  !finalize '"${ASSINAR}" "%1"'
!endif

Name "${NOME} ${VERSAO}"
OutFile "${SAIDA}"
BrandingText "${NOME} ${VERSAO}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Var Modo          ; "todos" or "usuario"
Var BANCOS        ; the folder holding one folder per program's bank
Var Anterior      ; the folder of an installation found before this one
Var Mantidos      ; the bank folders kept as they were, one per line
Var TextoFinal

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!insertmacro MUI_PAGE_LICENSE "${LICENCA}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Pasta dos bancos de questões"
!define MUI_PAGE_HEADER_SUBTEXT "Onde os programas leem seus bancos."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Os bancos de questões ficam nesta pasta, uma pasta para cada programa. Os professores podem alterá-los ali, e todos os usuários do computador leem os mesmos. Pode ser uma pasta compartilhada da rede da escola (\\servidor\pasta). Um banco que já esteja ali é mantido como está."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Pasta dos bancos"
!define MUI_DIRECTORYPAGE_VARIABLE $BANCOS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$TextoFinal"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Iniciar agora"
!define MUI_FINISHPAGE_RUN_FUNCTION IniciarAgora
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

VIProductVersion "${VERSAO}.0"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador dos questionários"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" "Licença MIT"

# Chooses for every user or for this one, from the command line and the
# account's rights; sets the shell folders and the registry root to match.
Function EscolherModo
  ${GetParameters} $R0
  UserInfo::GetAccountType
  Pop $R1
  StrCpy $Modo "usuario"
  ${If} $R1 == "Admin"
    StrCpy $Modo "todos"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R2
  ${IfNot} ${Errors}
    StrCpy $Modo "usuario"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R2
  ${IfNot} ${Errors}
    StrCpy $Modo "todos"
  ${EndIf}
  ${If} $Modo == "todos"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd


# A bank of the program: the tables of an installation of the older layout
# (the bank beside the programs) are carried over first, so that a changed
# bank there survives; then the sample goes only into a folder without one.
!macro Banco PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  ${If} $Anterior != ""
  ${AndIfNot} ${FileExists} "$BANCOS\${NOME}\${TABELA1}"
  ${AndIfNot} ${FileExists} "$BANCOS\${NOME}\${TABELA2}"
  ${AndIf} ${FileExists} "$Anterior\${NOME}\${TABELA1}"
    CreateDirectory "$BANCOS\${NOME}"
    CopyFiles /SILENT "$Anterior\${NOME}\${TABELA1}" "$BANCOS\${NOME}"
    CopyFiles /SILENT "$Anterior\${NOME}\${TABELA2}" "$BANCOS\${NOME}"
  ${EndIf}
!macroend

!macro Exemplo PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  ${If} ${FileExists} "$BANCOS\${NOME}\${TABELA1}"
  ${OrIf} ${FileExists} "$BANCOS\${NOME}\${TABELA2}"
    StrCpy $Mantidos "$Mantidos$\r$\n    $BANCOS\${NOME}"
    DetailPrint "Banco mantido como estava: $BANCOS\${NOME}"
  ${Else}
    CreateDirectory "$BANCOS\${NOME}"
    CopyFiles /SILENT "$INSTDIR\Exemplos\${NOME}\${TABELA1}" "$BANCOS\${NOME}"
    CopyFiles /SILENT "$INSTDIR\Exemplos\${NOME}\${TABELA2}" "$BANCOS\${NOME}"
    SetFileAttributes "$BANCOS\${NOME}\${TABELA1}" NORMAL
    SetFileAttributes "$BANCOS\${NOME}\${TABELA2}" NORMAL
    ${IfNot} ${FileExists} "$BANCOS\${NOME}\${TABELA1}"
      DetailPrint "Não foi possível copiar o banco de exemplo para $BANCOS\${NOME}"
      SetErrors
    ${EndIf}
  ${EndIf}
!macroend

# The Start-menu shortcut starts the program in its bank folder, where it
# looks for its tables.
!macro Atalho PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  SetOutPath "$BANCOS\${NOME}"
  CreateShortcut "${MENU}\${NOME}.lnk" "$INSTDIR\${PROGRAMA}.exe" "" "$INSTDIR\${PROGRAMA}.exe" 0 \
    SW_SHOWNORMAL "" "${DESCRICAO}"
!macroend

!macro Icone PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  SetOutPath "$BANCOS\${NOME}"
  CreateShortcut "$DESKTOP\${NOME}.lnk" "$INSTDIR\${PROGRAMA}.exe" "" "$INSTDIR\${PROGRAMA}.exe" 0 \
    SW_SHOWNORMAL "" "${DESCRICAO}"
!macroend

!macro SemAtalho PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  Delete "${MENU}\${NOME}.lnk"
  Delete "$DESKTOP\${NOME}.lnk"
!macroend

# The bank folder of each program, for a start in the program folder (a
# double-click on the .exe there), which has no bank: the program reads it
# from this installation's entry.
!macro Registro PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  WriteRegStr SHCTX "${CHAVE}" "Banco ${NOME}" "$BANCOS\${NOME}"
!macroend

!macro Leiame PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  FileWrite $R9 "  ${NOME}: $BANCOS\${NOME}$\r$\n"
!macroend

# Every line of perfis.nsh through one of the macros above.
!macro ParaCadaPerfil MACRO
  !define POR_PERFIL ${MACRO}
  !include "${LISTAS}\perfis.nsh"
  !undef POR_PERFIL
!macroend

# An installation found in another folder (or an older one in this folder)
# is removed by its own uninstaller first, so that one entry in "Adicionar ou
# remover programas" and one set of shortcuts remain. Its uninstaller never
# touches the bank folder; banks of the older layout were carried over.
Function RemoverAnterior
  ${If} $Anterior == ""
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$Anterior\Desinstalar.exe"
    Return
  ${EndIf}
  DetailPrint "Removendo a instalação anterior em $Anterior"
  CopyFiles /SILENT "$Anterior\Desinstalar.exe" "$PLUGINSDIR\DesinstalarAnterior.exe"
  ExecWait '"$PLUGINSDIR\DesinstalarAnterior.exe" /S _?=$Anterior' $R0
  Delete "$Anterior\Desinstalar.exe"
  RMDir "$Anterior"
FunctionEnd

# "Iniciar agora" starts the first program in its bank folder.
!macro Iniciar PROGRAMA NOME TABELA1 TABELA2 DESCRICAO
  ${If} $R8 == ""
    StrCpy $R8 "iniciado"
    SetOutPath "$BANCOS\${NOME}"
    Exec '"$INSTDIR\${PROGRAMA}.exe"'
  ${EndIf}
!macroend

Function IniciarAgora
  StrCpy $R8 ""
  !insertmacro ParaCadaPerfil Iniciar
FunctionEnd

Section "Programas e bancos de exemplo" SecProgramas
  SectionIn RO
  InitPluginsDir
  !insertmacro ParaCadaPerfil Banco
  Call RemoverAnterior

  !include "${LISTAS}\arquivos.nsh"
  # The samples are only read; the banks copied from them are the teachers'.
  !include "${LISTAS}\somente_leitura.nsh"

  StrCpy $Mantidos ""
  ClearErrors
  !insertmacro ParaCadaPerfil Exemplo
  ${If} ${Errors}
    MessageBox MB_ICONEXCLAMATION "Não foi possível criar os bancos em $BANCOS. Os bancos de exemplo estão em $INSTDIR\Exemplos." /SD IDOK
  ${EndIf}

  CreateDirectory "${MENU}"
  !insertmacro ParaCadaPerfil Atalho
  SetOutPath "$INSTDIR"
  CreateShortcut "${MENU}\Ferramenta de bancos (quizbanco).lnk" "$SYSDIR\cmd.exe" \
    '/k "$INSTDIR\quizbanco.exe" --help' "$INSTDIR\kestrova.exe" 0 SW_SHOWNORMAL "" \
    "Confere, exporta e importa os bancos de questões"
  # The teachers' editor starts in the banks' folder, and finds the programs
  # it starts ("Experimentar") beside it.
  SetOutPath "$BANCOS"
  CreateShortcut "${MENU}\Editor de questões.lnk" "$INSTDIR\quizeditor.exe" "" \
    "$INSTDIR\quizeditor.exe" 0 SW_SHOWNORMAL "" "Cria, confere e edita os bancos de questões"
  SetOutPath "$INSTDIR"
  CreateShortcut "${MENU}\Bancos de questões.lnk" "$BANCOS" "" "" 0 SW_SHOWNORMAL "" \
    "A pasta dos bancos de questões"
  CreateShortcut "${MENU}\Desinstalar.lnk" "$INSTDIR\Desinstalar.exe" "" "" 0 SW_SHOWNORMAL "" \
    "Remove os programas; os bancos ficam"

  # Whoever opens the program folder finds where the banks are.
  FileOpen $R9 "$INSTDIR\Onde estão os bancos.txt" w
  FileWrite $R9 "Os programas leem os bancos de questões destas pastas:$\r$\n"
  !insertmacro ParaCadaPerfil Leiame
  FileWrite $R9 "$\r$\nOs atalhos do menu Iniciar iniciam cada programa na pasta do seu banco.$\r$\n"
  FileWrite $R9 "Os bancos de exemplo desta versão estão em $INSTDIR\Exemplos.$\r$\n"
  FileClose $R9

  WriteUninstaller "$INSTDIR\Desinstalar.exe"
  WriteRegStr SHCTX "${CHAVE}" "DisplayName" "${NOME} (questionários e ferramenta de bancos)"
  WriteRegStr SHCTX "${CHAVE}" "DisplayVersion" "${VERSAO}"
  WriteRegStr SHCTX "${CHAVE}" "Publisher" "${EDITOR}"
  WriteRegStr SHCTX "${CHAVE}" "URLInfoAbout" "${SITIO}"
  WriteRegStr SHCTX "${CHAVE}" "DisplayIcon" "$INSTDIR\kestrova.exe"
  WriteRegStr SHCTX "${CHAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${CHAVE}" "Bancos" "$BANCOS"
  !insertmacro ParaCadaPerfil Registro
  WriteRegStr SHCTX "${CHAVE}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr SHCTX "${CHAVE}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  WriteRegDWORD SHCTX "${CHAVE}" "NoModify" 1
  WriteRegDWORD SHCTX "${CHAVE}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  IntFmt $R0 "0x%08X" $R0
  WriteRegDWORD SHCTX "${CHAVE}" "EstimatedSize" "$R0"

  ${If} $Mantidos == ""
    StrCpy $TextoFinal "Os programas foram instalados em $INSTDIR.$\r$\n$\r$\nOs bancos de questões estão em $BANCOS."
  ${Else}
    StrCpy $TextoFinal "Os programas foram instalados em $INSTDIR.$\r$\n$\r$\nOs bancos que já estavam nestas pastas foram mantidos como estavam:$Mantidos$\r$\n$\r$\nOs bancos de exemplo desta versão estão em $INSTDIR\Exemplos."
  ${EndIf}
SectionEnd

Section /o "Ícones na área de trabalho" SecIcones
  !insertmacro ParaCadaPerfil Icone
  SetOutPath "$BANCOS"
  CreateShortcut "$DESKTOP\Editor de questões.lnk" "$INSTDIR\quizeditor.exe" "" \
    "$INSTDIR\quizeditor.exe" 0 SW_SHOWNORMAL "" "Cria, confere e edita os bancos de questões"
SectionEnd

# Removes exactly what was installed. The bank folder is the teachers' and
# stays as it is.
Section "Uninstall"
  !insertmacro ParaCadaPerfil SemAtalho
  Delete "${MENU}\Ferramenta de bancos (quizbanco).lnk"
  Delete "${MENU}\Bancos de questões.lnk"
  Delete "${MENU}\Editor de questões.lnk"
  Delete "$DESKTOP\Editor de questões.lnk"
  Delete "${MENU}\Desinstalar.lnk"
  RMDir "${MENU}"
  !include "${LISTAS}\remocao.nsh"
  Delete "$INSTDIR\Onde estão os bancos.txt"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${CHAVE}"
SectionEnd

Function un.onInit
  # The uninstaller belongs to the installation whose entry names its folder.
  ReadRegStr $R0 HKLM "${CHAVE}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

# After the sections, whose numbers it uses.
Function .onInit
  Call EscolherModo
  ${If} $Modo == "todos"
    UserInfo::GetAccountType
    Pop $R1
    ${If} $R1 != "Admin"
      MessageBox MB_ICONSTOP "A instalação para todos os usuários precisa de direitos de administrador. Use /CurrentUser para instalar só para você." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
  ${EndIf}
  ReadRegStr $Anterior SHCTX "${CHAVE}" "InstallLocation"
  # An installation found is upgraded where it is, unless /D names another
  # folder; then the one found is removed first (see Instalar).
  ${If} $INSTDIR == ""
    ${If} $Anterior != ""
      StrCpy $INSTDIR $Anterior
    ${ElseIf} $Modo == "todos"
      StrCpy $INSTDIR "$PROGRAMFILES64\${NOME}"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NOME}"
    ${EndIf}
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/BANCOS=" $BANCOS
  ${If} ${Errors}
  ${OrIf} $BANCOS == ""
    ReadRegStr $BANCOS SHCTX "${CHAVE}" "Bancos"
  ${EndIf}
  ${If} $BANCOS == ""
    StrCpy $BANCOS "$DOCUMENTS\${NOME}"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/ICONES" $R2
  ${IfNot} ${Errors}
    SectionSetFlags ${SecIcones} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
