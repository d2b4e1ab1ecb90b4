// The main radar window TFmain1: every control of the station's main window and its handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/http.h"
#include "net/udp.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/timer.h"

struct view;

class TFmain1 : public TForm {
 public:
  TFmain1();
  ~TFmain1() override;

  // Menu bar. The six menus first, in their order on the bar, then their items in menu order.
  TMainMenu MainMenu1;
  TMenuItem MenuItem1;  // "System"
  TMenuItem MenuItem3;  // "Radar"
  TMenuItem MenuItem4;  // "Aircrafts"
  TMenuItem MenuItem6;  // "Messages"
  TMenuItem MenuItem5;  // "FGcom"
  TMenuItem MenuItem8;  // "Metar"
  TMenuItem MIquit;
  TMenuItem MenuItem2;
  TMenuItem MIabout;
  TMenuItem MIzoom1, MIzoom2, MIzoom3, MIzoom4, MIzoom5;
  TMenuItem MImsgShowMy;
  TMenuItem MImsgMarkReceived;
  TMenuItem MImsgMarkControled;
  TMenuItem MImsgMarkAll;
  TMenuItem MImsgUnmarkAll;
  TMenuItem MenuItem7;
  TMenuItem MImsgArchive;
  TMenuItem MImsgRepeatAll;
  TMenuItem MImsgReloadShortcuts;
  TMenuItem MenuItem13;
  TMenuItem MImsgCompose;
  TMenuItem MImsgAtism;
  TMenuItem MImsgAtisi;
  TMenuItem MImsgMetarf;
  TMenuItem MImsgMetarw;
  TMenuItem MIfgcomSettings;
  TMenuItem MImetarOnoff;
  TMenuItem MImetarGet;
  TMenuItem MenuItem12;
  TMenuItem MImetarMetar;
  TMenuItem MImetarView;
  TMenuItem MImetarAtis;
  TMenuItem MImetarWind;

  // Top bar: view presets, layers, zoom, pan.
  TButton Bview1, Bview2, Bview3, Bview4, Bview5;
  TCheckBox CBshowcircles;
  TButton BviewPlus, BviewMinus;
  TButton BviewL, BviewU, BviewD, BviewR, BviewO;
  TButton BviewO1;
  TCheckBox CBostatniletiste, CBnav, CBmarker, CBfix, CBfiximp;

  // Top right: airport, on-line switch, packet counters, preset save.
  TLabel Licao;
  TCheckBox CBonline;
  TEdit EpacketTX;
  TEdit EpacketRX;
  TButton Bsave;

  // Radar picture above, chat list below, with a divider the controller drags.
  TPairSplitter PSrozdeleni;
  TImage Iradar;
  TCheckListBox CLBchat;

  // Right column: the pilots list and the selected pilot's details.
  TButton Bpilot_zadny;
  TEdit EpocetPilotu;
  TPopupMenu PMpilot;
  TMenuItem MPpilotMIrepeat;
  TMenuItem MPpilotMIseparator;
  TMenuItem MPpilotMIdisable;
  TMenuItem MPpilotMIenable;
  TCheckListBox CLBpilots;
  TLabel LlonCaption, LlatCaption, LhdgCaption, LaltCaption, LtypCaption;
  TLabel LletadloLon, LletadloLat, LletadloHdg, LletadloAlt, LletadloTyp;

  // Right column, lower part: radar label switches and the chat controls.
  TCheckBox CBactype, CBacspd, CBachdg;
  TCheckBox CBselcross, CBtrails;
  TButton Barchiv;
  TButton Bmsgrescan, Batcrefresh;
  TButton Bmsgreleaseall, Bmsgblockall;
  TCheckBox CBnechatrizene, CBnechatvse, CBzobrazovatmojezpravy;

  // Bottom row: chat input and the FGCom controls.
  TLabel Lnickname;
  TEdit Echatmsg;
  TButton Bchatsend;
  TCheckBox CBunmute;
  TButton Bfgcomset;

  TButton Button3;  // never shown

  // Components without a place on the window.
  TTimer Tposdata;
  TTimer TseznamLetadel;
  TTimer Trefreshradar;
  TTimer TmetarRefresh;
  TTimer Tchatrozestup;
  TLUDPComponent UDPclient;
  // The METAR download; its Host, Port and URI are set by the start-up.
  TLHTTPClientComponent MetarHttp;

  // Shell: creation, start-up, restart and shut-down (src/app/fmain.cpp).
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& CloseAction);
  void CBonlineMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MIquitClick(TObject* Sender);
  void MIaboutClick(TObject* Sender);
  void Button3Click(TObject* Sender);
  // Keyboard shortcuts, seen before the focused control (src/app/fmain_keys.cpp).
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);

  // The radar picture, its layers and the preset file (src/radar/fmain_radar.cpp).
  // One frame: the background when it is stale, then the traffic over it.
  void TrefreshradarTimer(TObject* Sender);
  // Repaints RadarBackground at Iradar's size from the layer boxes.
  void DrawRadarBackground();
  void IradarResize(TObject* Sender);
  void BsaveClick(TObject* Sender);
  // The six layer boxes into a preset's switches, and back; loading fires the boxes' changes.
  void StoreLayerBoxes(view& preset) const;
  void LoadLayerBoxes(const view& preset);

  // View presets, zoom and pan (src/radar/fmain_views.cpp). The five buttons and the five
  // "Zoom" items share Bview1Click; the keys F1 to F5 call SwitchToView with their number.
  void Bview1Click(TObject* Sender);
  void SwitchToView(int n, TObject* Sender);      // n outside 1..5 keeps the current preset
  int ViewNumberOf(const TObject* Sender) const;  // 1..5 for a view button or item, else 0
  void BviewLClick(TObject* Sender);
  void BviewPlusClick(TObject* Sender);
  void BviewMinusClick(TObject* Sender);

  // Picking on the radar picture (src/radar/fmain_picking.cpp).
  void IradarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // Runway dialog (src/navdata/fmain_runways.cpp).
  void BviewO1Click(TObject* Sender);

  // Relay link (src/mplink/fmain_link.cpp).
  void TposdataTimer(TObject* Sender);
  void UDPclientReceive(TLSocket* aSocket);
  void UDPclientError(const std::string& msg, TLSocket* aSocket);
  void CBonlineChange(TObject* Sender);

  // Housekeeping tick and pilots list (src/mplink/fmain_pilots.cpp).
  void TseznamLetadelTimer(TObject* Sender);
  void ShowSelectedAircraft();
  void Bpilot_zadnyClick(TObject* Sender);
  void EpocetPilotuClick(TObject* Sender);
  void CLBpilotsMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CLBpilotsClickCheck(TObject* Sender);
  void CLBpilotsDblClick(TObject* Sender);
  void CLBpilotsMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // FGCom dialog (src/fgcom/fmain_fgcom.cpp).
  void BfgcomsetClick(TObject* Sender);
  void MIfgcomSettingsClick(TObject* Sender);

  // METAR download and weather menu (src/weather/fmain_metar.cpp).
  void ConnectMetarHandlers();
  void TmetarRefreshTimer(TObject* Sender);
  void MImetarGetClick(TObject* Sender);
  void MImetarOnoffClick(TObject* Sender);
  void MImetarMetarClick(TObject* Sender);
  void MImetarViewClick(TObject* Sender);
  void MImetarAtisClick(TObject* Sender);
  void MImetarWindClick(TObject* Sender);
  void MImsgAtismClick(TObject* Sender);
  void MImsgAtisiClick(TObject* Sender);
  void MImsgComposeClick(TObject* Sender);
  int MetarHttpInput(TLHTTPClientSocket* aSocket, const char* chunk, int size);
  void MetarHttpDoneInput(TLHTTPClientSocket* aSocket);
  void MetarHttpError(const std::string& msg, TLHTTPClientSocket* aSocket);

  // Chat list, log and archive, sending, per-pilot chat, abbreviations
  // (src/messaging/fmain_chat.cpp).
  void ConnectChatHandlers();
  // A press on a chat line's box has already inverted its mark; the release leaves it.
  bool ChatCheckClicked = false;
  void VlozitZpravu(const std::string& text, bool marked);
  void TakeInPendingChat(uint32_t now);  // step 6 of the housekeeping tick
  void ExpireChatLine(uint32_t now);     // step 7, the last
  void BmsgblockallClick(TObject* Sender);
  void BmsgreleaseallClick(TObject* Sender);
  void CLBchatClick(TObject* Sender);
  void CLBchatClickCheck(TObject* Sender);
  void CLBchatMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MImsgMarkControledClick(TObject* Sender);
  void MImsgMarkReceivedClick(TObject* Sender);
  void MImsgShowMyClick(TObject* Sender);
  void CBnechatrizeneChange(TObject* Sender);
  void CBnechatvseChange(TObject* Sender);
  void CBzobrazovatmojezpravyChange(TObject* Sender);
  void BarchivClick(TObject* Sender);
  void EchatmsgChange(TObject* Sender);
  void EchatmsgKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void BchatsendClick(TObject* Sender);
  void TchatrozestupTimer(TObject* Sender);
  void MPpilotMIrepeatClick(TObject* Sender);
  void MPpilotMIdisableClick(TObject* Sender);
  void MPpilotMIenableClick(TObject* Sender);
  void BmsgrescanClick(TObject* Sender);
  void BatcrefreshClick(TObject* Sender);
};

extern TFmain1* Fmain1;

// Shell state of the main window, alive for the whole run.
// The next activation of the main window runs the start-up.
extern bool FirstActivate;
// The radar's background layer; made empty by the creation handler.
extern std::unique_ptr<TBitmap> RadarBackground;

// Unit initialisation and finalisation of the main window's module.
void FmainInitialization();
void FmainFinalization();
