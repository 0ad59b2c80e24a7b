// SPDX-License-Identifier: MIT
// A small form with a layout of its own, shared by the form and control tests.
#pragma once

#include <functional>
#include <string>

#include "vcl/Buttons.h"
#include "vcl/DBTables.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace teste {

// Builds a real form from a fixed layout text, so that tests can click it, change it and count
// what happened. TFTeste hands the text and a table of names to InitInheritedComponent, which
// fills the component pointers and ties the layout's events to the methods. A press of BtnProximo
// goes through BtnProximoClick, which counts it, keeps the sender and runs the hook a test has
// set. LayoutWith makes altered texts for the constructor's Layout argument. Tests compare
// positions, captions and line numbers with this text, so an edit here changes what they must
// expect.
inline const char* const kLayout = R"(// The test window.
object FTeste: TFTeste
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
      OnClick = BtnAnteriorClick
    end
    object BtnProximo: TSpeedButton
      Left = 327
      Top = 272
      Width = 97
      Height = 22
      Caption = '&Pr'#243'ximo >>'
      OnClick = BtnProximoClick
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
)";

// The window of the tests: counts its events; a press of BtnProximo runs
// AoProximo when it is set.
class TFTeste : public vcl::TForm {
 public:  // published
  // Null until the constructor body binds them by name. The form is the owner of these components,
  // so a test uses the pointers only while the form lives and does not delete them.
  vcl::TPanel* Panel1 = nullptr;
  vcl::TGroupBox* GB1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TRadioButton* RB1 = nullptr;
  vcl::TRadioButton* RB2 = nullptr;
  vcl::TRadioButton* RB3 = nullptr;
  vcl::TSpeedButton* BtnAnterior = nullptr;
  vcl::TSpeedButton* BtnProximo = nullptr;
  vcl::TMemo* Memo1 = nullptr;
  vcl::TTable* Tabela = nullptr;
  vcl::TIntegerField* TabelaControle = nullptr;

  void FormActivate(vcl::TObject*) { ++Ativacoes; }
  // Counts on both sides of the hook: when AoProximo throws, CliquesProximo has gone up and
  // ProximoConcluidos has not, which shows that the rest of the handler was skipped.
  void BtnProximoClick(vcl::TObject* Sender) {
    ++CliquesProximo;
    UltimoRemetente = Sender;
    if (AoProximo) AoProximo();
    ++ProximoConcluidos;
  }
  void BtnAnteriorClick(vcl::TObject*) { ++CliquesAnterior; }

  // Loading happens in the body, after the member initializers have run; done earlier, their
  // nullptr and 0 would overwrite the bound pointers. A layout that cannot be bound makes the
  // constructor throw.
  explicit TFTeste(vcl::TComponent* Owner, const std::string& Layout = kLayout)
      : vcl::TForm(Owner) {
    // Comes before the layout is read, because the layout names the database classes TTable and
    // TIntegerField.
    vcl::RegisterDBClasses();
    InitInheritedComponent(vcl::TLayoutText{Layout, "teste.dfm"},
                           {
                               vcl::Publish("Panel1", &TFTeste::Panel1),
                               vcl::Publish("GB1", &TFTeste::GB1),
                               vcl::Publish("Label1", &TFTeste::Label1),
                               vcl::Publish("RB1", &TFTeste::RB1),
                               vcl::Publish("RB2", &TFTeste::RB2),
                               vcl::Publish("RB3", &TFTeste::RB3),
                               vcl::Publish("BtnAnterior", &TFTeste::BtnAnterior),
                               vcl::Publish("BtnProximo", &TFTeste::BtnProximo),
                               vcl::Publish("Memo1", &TFTeste::Memo1),
                               vcl::Publish("Tabela", &TFTeste::Tabela),
                               vcl::Publish("TabelaControle", &TFTeste::TabelaControle),
                               vcl::Publish("FormActivate", &TFTeste::FormActivate),
                               vcl::Publish("BtnProximoClick", &TFTeste::BtnProximoClick),
                               vcl::Publish("BtnAnteriorClick", &TFTeste::BtnAnteriorClick),
                           });
  }
  ~TFTeste() override = default;

  int Ativacoes = 0;
  int CliquesProximo = 0;
  int ProximoConcluidos = 0;
  int CliquesAnterior = 0;
  // Set by BtnProximoClick alone; a later press of BtnAnterior leaves it as it was.
  vcl::TObject* UltimoRemetente = nullptr;
  std::function<void()> AoProximo;
};

// The test layout with one piece of text replaced.
inline std::string LayoutWith(const std::string& from, const std::string& to) {
  std::string text = kLayout;
  // Only the first match is replaced, so the text must be long enough to pick out one place. A
  // text that is absent throws, so a test cannot go on with an unchanged layout by mistake.
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("not in the layout: " + from);
  return text.replace(at, from.size(), to);
}

}  // namespace teste
