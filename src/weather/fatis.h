// The message composer: ready-made ATIS and information messages for the chat.
#pragma once

#include "platform/controls.h"

class TFatis1 : public TForm {
 public:
  TFatis1();

  TLabel Label1;  // "METAR message:"
  TCheckBox CBnextCode;
  TLabel Label2;  // "Atis code:"
  TEdit EatisCode;
  TMemo Matis;
  TButton BatisGenerate;
  TCheckBox CBatisAuto;  // shown only
  TLabel Label3;         // "Information message:"
  TMemo Minfo;
  TButton BinfoGenerate;
  TLabel Label4;  // "Transition level:"
  TEdit EinfoTransition;
  TButton BatisOK;

  void FormShow(TObject* Sender);
  void ShowAtis();
  void BatisGenerateClick(TObject* Sender);
  void BinfoGenerateClick(TObject* Sender);
  void BatisOKClick(TObject* Sender);
  void GenerateAtis();
  void GenerateInfo();
};

extern TFatis1* Fatis1;

// True while the code letter may still advance in the current showing of the composer.
extern bool AtisAdvanceArmed;

void FatisInitialization();
void FatisFinalization();
