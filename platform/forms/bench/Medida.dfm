// SPDX-License-Identifier: MIT
// The window whose start-up the benchmark times: the controls of the quiz window.
object FMedida: TFMedida
  Left = 116
  Top = 140
  Width = 641
  Height = 352
  BorderIcons = []
  Caption = 'Quest'#227'o de teste'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  OnActivate = FormActivate
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 633
    Height = 318
    Align = alClient
    Caption = ''
    TabOrder = 0
    object BtnAnterior: TSpeedButton
      Left = 215
      Top = 272
      Width = 97
      Height = 22
      Caption = '<< &Anterior'
      OnClick = BtnClick
    end
    object BtnProximo: TSpeedButton
      Left = 327
      Top = 272
      Width = 97
      Height = 22
      Caption = '&Pr'#243'ximo >>'
      OnClick = BtnClick
    end
    object GB1: TGroupBox
      Left = 8
      Top = 16
      Width = 617
      Height = 233
      Caption = ' Pergunta '
      TabOrder = 0
      object Label1: TLabel
        Left = 11
        Top = 40
        Width = 371
        Height = 13
        Caption = 'Qual destes '#233' um sistema operacional?'
      end
      object RB1: TRadioButton
        Left = 32
        Top = 80
        Width = 577
        Height = 17
        Caption = 'Linux'
        TabOrder = 2
      end
      object RB2: TRadioButton
        Left = 32
        Top = 120
        Width = 577
        Height = 17
        Caption = 'Planilha'
        TabOrder = 0
      end
      object RB3: TRadioButton
        Left = 32
        Top = 160
        Width = 577
        Height = 17
        Caption = 'Navegador'
        TabOrder = 1
      end
    end
    object Memo1: TMemo
      Left = 15
      Top = 39
      Width = 601
      Height = 201
      Lines.Strings = (
        '')
      TabOrder = 1
      Visible = False
    end
  end
  object Tabela: TTable
    TableName = 'Teste1.db'
    Active = False
    object TabelaControle: TIntegerField
      FieldName = 'Controle'
    end
  end
end
