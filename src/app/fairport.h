// The start dialog: every setting of a run, offered again at each restart.
#pragma once

#include "platform/controls.h"

class TFairportsel : public TForm {
 public:
  TFairportsel();

  TLabel Label1;  // "Airport ICAO code:"
  TEdit Eicao;
  TLabel Label2;  // "Callsign:"
  TEdit Ecallsign;
  TLabel Label3;  // "MPChat nickname:"
  TEdit Ecallsignchat;
  TBevel Bevel1;
  TLabel Label4;  // "Server:"
  TEdit Eserver;
  TLabel Label5;  // "Port:"
  TEdit Eport;
  TLabel Label6;  // "Repeat (ms):"
  TEdit Eportrepeat;
  TBevel Bevel2;
  TLabel Label7;  // "FGCom server port:"
  TLabel Label8;  // "from"
  TEdit Efgcomportout;
  TLabel Label9;  // "to"
  TEdit Efgcomport;
  TBevel Bevel3;
  TLabel Label10;  // "Weather info:"
  TLabel Label11;  // "Url:"
  TEdit EmetarUrl;
  TLabel Label12;  // "Port:"
  TEdit EmetarPort;
  TLabel Label13;  // "Repeat (min):"
  TEdit EmetarRepeat;
  TLabel Label14;  // "Metar from airpot:"
  TEdit EmetarAirport;
  TButton Button1;  // "OK"

  void EicaoChange(TObject* Sender);
  void EcallsignChange(TObject* Sender);
  void Button1Click(TObject* Sender);
  void FormShow(TObject* Sender);
};

extern TFairportsel* Fairportsel;

void FairportInitialization();
void FairportFinalization();
