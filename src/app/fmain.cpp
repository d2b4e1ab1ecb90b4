/*
 * Builds the station's main radar window and runs its start-up. The constructor places every
 * control at fixed pixel bounds, with anchors that decide how each control follows a resized
 * window. It also sets the timers' defaults and routes each event to a handler method, many of
 * which live in other files. The creation handler prepares byte order, a blank background bitmap
 * and the FirstActivate flag. The first activation after that reads the start dialog, configures
 * the relay socket, the METAR download and the timers, loads the airport and navigation data, and
 * enables the radar refresh last. A right click on the on-line box goes off-line and repeats that
 * start-up.
 */
#include "app/fmain.h"

#include <initializer_list>

#include "app/about.h"
#include "app/fairport.h"
#include "app/geodesy.h"
#include "fgcom/ffgcomm.h"
#include "mplink/byteorder.h"
#include "mplink/fmain_pilots.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/navdata.h"
#include "radar/viewfile.h"
#include "radar/views.h"
#include "rtl/conv.h"
#include "weather/fmain_metar.h"
#include "weather/metarurl.h"

TFmain1* Fmain1 = nullptr;
// Set by the creation handler and by a right-click restart; the activation handler clears it, so
// only one activation after each of these runs the start-up.
bool FirstActivate = false;
// Made by the creation handler and released by the module's finalisation.
std::unique_ptr<TBitmap> RadarBackground;

namespace {

// Controls anchored right, or right and bottom, keep their distance to that edge when the window
// is resized, instead of keeping their left and top offsets.
constexpr TAnchors kTopRight = akTop | akRight;
constexpr TAnchors kBottomRight = akBottom | akRight;

// The default anchors keep a control at its left and top offsets whatever the window size.
void PlaceControl(TControl& control, int left, int top, int width, int height,
                  TAnchors anchors = akLeft | akTop) {
  control.SetBounds(left, top, width, height);
  control.SetAnchors(anchors);
}

// Every button is 25 pixels high; only the caption, position, width and anchors vary.
void PlaceButton(TButton& button, const char* caption, int left, int top, int width,
                 TAnchors anchors = akLeft | akTop) {
  button.SetCaption(caption);
  PlaceControl(button, left, top, width, 25, anchors);
}

// Check boxes take their height from the caller: 22 in the top bar and beside the pilot details,
// 17 for the stacked boxes in the lower right.
void PlaceBox(TCheckBox& box, const char* caption, int left, int top, int width, int height,
              TAnchors anchors = akLeft | akTop) {
  box.SetCaption(caption);
  PlaceControl(box, left, top, width, height, anchors);
}

// Labels are always 16 pixels high, so the caption rows of the right column step down by 16, as at
// tops 292, 308, 324 and 340.
void PlaceLabel(TLabel& label, const char* caption, int left, int top, int width,
                TAnchors anchors = akLeft | akTop) {
  label.SetCaption(caption);
  PlaceControl(label, left, top, width, 16, anchors);
}

}  // namespace

// Members are built in their declaration order, not in this list's, so the splitter already exists
// when the radar image and the chat list take its two sides as their parents.
TFmain1::TFmain1()
    : MenuItem1(&MainMenu1, "System"),
      MenuItem3(&MainMenu1, "Radar"),
      MenuItem4(&MainMenu1, "Aircrafts"),
      MenuItem6(&MainMenu1, "Messages"),
      MenuItem5(&MainMenu1, "FGcom"),
      MenuItem8(&MainMenu1, "Metar"),
      MIquit(&MenuItem1, "Quit"),
      MenuItem2(&MenuItem1, "-------------------"),
      MIabout(&MenuItem1, "About..."),
      MIzoom1(&MenuItem3, "Zoom 1 (F1)"),
      MIzoom2(&MenuItem3, "Zoom 2 (F2)"),
      MIzoom3(&MenuItem3, "Zoom 3 (F3)"),
      MIzoom4(&MenuItem3, "Zoom 4 (F4)"),
      MIzoom5(&MenuItem3, "Zoom 5 (F5)"),
      MImsgShowMy(&MenuItem6, "Show my messages"),
      MImsgMarkReceived(&MenuItem6, "Mark all received messages"),
      MImsgMarkControled(&MenuItem6, "Mark controled aircraft messages"),
      MImsgMarkAll(&MenuItem6, "Mark all messages (F9)"),
      MImsgUnmarkAll(&MenuItem6, "Unmark all messages (F11)"),
      MenuItem7(&MenuItem6, "--------------------"),
      MImsgArchive(&MenuItem6, "Show/hide archive"),
      MImsgRepeatAll(&MenuItem6, "Repeat all messages"),
      MImsgReloadShortcuts(&MenuItem6, "Reload abbreviations"),
      MenuItem13(&MenuItem6, "--------------------"),
      MImsgCompose(&MenuItem6, "Compose ATIS message"),
      MImsgAtism(&MenuItem6, "Insert ATIS metar (atism)"),
      MImsgAtisi(&MenuItem6, "Insert ATIS info (atisi)"),
      MImsgMetarf(&MenuItem6, "Insert METAR full (metarf)"),
      MImsgMetarw(&MenuItem6, "Insert METAR wind (metarw)"),
      MIfgcomSettings(&MenuItem5, "Freq. settings..."),
      MImetarOnoff(&MenuItem8, "Get metar info on/off"),
      MImetarGet(&MenuItem8, "Get metar info now"),
      MenuItem12(&MenuItem8, "-------------------"),
      MImetarMetar(&MenuItem8, "Show last metar..."),
      MImetarView(&MenuItem8, "Show weather info..."),
      MImetarAtis(&MenuItem8, "Insert ATIS into message"),
      MImetarWind(&MenuItem8, "Insert wind into message"),
      Bview1(this),
      Bview2(this),
      Bview3(this),
      Bview4(this),
      Bview5(this),
      CBshowcircles(this),
      BviewPlus(this),
      BviewMinus(this),
      BviewL(this),
      BviewU(this),
      BviewD(this),
      BviewR(this),
      BviewO(this),
      BviewO1(this),
      CBostatniletiste(this),
      CBnav(this),
      CBmarker(this),
      CBfix(this),
      CBfiximp(this),
      Licao(this),
      CBonline(this),
      EpacketTX(this),
      EpacketRX(this),
      Bsave(this),
      PSrozdeleni(this),
      Iradar(&PSrozdeleni.Side(0)),
      CLBchat(&PSrozdeleni.Side(1)),
      Bpilot_zadny(this),
      EpocetPilotu(this),
      MPpilotMIrepeat(&PMpilot, "Repeat message"),
      MPpilotMIseparator(&PMpilot, "---------"),
      MPpilotMIdisable(&PMpilot, "Disable chat"),
      MPpilotMIenable(&PMpilot, "Enable chat"),
      CLBpilots(this),
      LlonCaption(this),
      LlatCaption(this),
      LhdgCaption(this),
      LaltCaption(this),
      LtypCaption(this),
      LletadloLon(this),
      LletadloLat(this),
      LletadloHdg(this),
      LletadloAlt(this),
      LletadloTyp(this),
      CBactype(this),
      CBacspd(this),
      CBachdg(this),
      CBselcross(this),
      CBtrails(this),
      Barchiv(this),
      Bmsgrescan(this),
      Batcrefresh(this),
      Bmsgreleaseall(this),
      Bmsgblockall(this),
      CBnechatrizene(this),
      CBnechatvse(this),
      CBzobrazovatmojezpravy(this),
      Lnickname(this),
      Echatmsg(this),
      Bchatsend(this),
      CBunmute(this),
      Bfgcomset(this),
      Button3(this) {
  SetCaption("Radar");
  SetMenu(&MainMenu1);
  // The client area just holds the layout: the right-most control ends at 936 + 20 = 956 and the
  // lowest at 529 + 23 = 552.
  SetClientSize(960, 557);
  // Lets FormKeyDown and FormKeyUp see each key before the focused control, so the shortcuts work
  // while the chat edit has the focus.
  SetKeyPreview(true);

  // These two defaults agree with the Cntrl and My boxes ticked further down; the METAR item is
  // overwritten by the start-up to mirror its timer.
  MImsgShowMy.SetChecked(true);
  MImsgMarkControled.SetChecked(true);
  MImetarOnoff.SetChecked(true);

  // Top bar: buttons 25 high at top 1, check boxes 22 high at top 3 or 4.
  PlaceButton(Bview1, "1", 8, 1, 32);
  PlaceButton(Bview2, "2", 40, 1, 32);
  PlaceButton(Bview3, "3", 72, 1, 32);
  PlaceButton(Bview4, "4", 104, 1, 32);
  PlaceButton(Bview5, "5", 136, 1, 32);
  PlaceBox(CBshowcircles, "Dist", 168, 3, 47, 22);
  PlaceButton(BviewPlus, "+", 216, 1, 32);
  PlaceButton(BviewMinus, "-", 248, 1, 32);
  // The pan buttons are 20 wide at 24-pixel steps, leaving a 4-pixel gap between them.
  PlaceButton(BviewL, "L", 296, 1, 20);
  PlaceButton(BviewU, "U", 320, 1, 20);
  PlaceButton(BviewD, "D", 344, 1, 20);
  PlaceButton(BviewR, "R", 368, 1, 20);
  PlaceButton(BviewO, "0", 392, 1, 20);
  PlaceButton(BviewO1, "Rwys", 422, 1, 56);
  PlaceBox(CBostatniletiste, "OA", 488, 4, 41, 22);
  PlaceBox(CBnav, "NAV", 538, 4, 48, 22);
  PlaceBox(CBmarker, "M", 586, 4, 34, 22);
  PlaceBox(CBfix, "FIX", 621, 4, 43, 22);
  PlaceBox(CBfiximp, "i", 664, 4, 27, 22);

  // Top right.
  PlaceLabel(Licao, "ICAO c.", 698, 6, 52, kTopRight);
  PlaceBox(CBonline, "On-line", 752, 3, 78, 22, kTopRight);
  // The two packet counters are for display only: disabled and starting at "0".
  PlaceControl(EpacketTX, 832, 2, 50, 23, kTopRight);
  EpacketTX.SetText("0");
  EpacketTX.SetEnabled(false);
  PlaceControl(EpacketRX, 884, 2, 50, 23, kTopRight);
  EpacketRX.SetText("0");
  EpacketRX.SetEnabled(false);
  PlaceButton(Bsave, "S", 936, 1, 20, kTopRight);

  // The radar picture takes whatever room the window gives; the chat list keeps its height
  // until the controller drags the divider.
  PlaceControl(PSrozdeleni, 0, 28, 828, 497, akLeft | akTop | akRight | akBottom);
  PSrozdeleni.SetPosition(370);
  // Each fills the whole of its side of the splitter.
  Iradar.SetAlign(alClient);
  CLBchat.SetAlign(alClient);

  // Right column, upper part: grows downwards with the window.
  PlaceButton(Bpilot_zadny, "None", 832, 28, 48, kTopRight);
  // Read-only, yet still clickable: its click handler is wired below.
  PlaceControl(EpocetPilotu, 884, 29, 72, 23, kTopRight);
  EpocetPilotu.SetText("--");
  EpocetPilotu.SetReadOnly(true);
  // Anchored at top and bottom, the pilots list grows taller with the window, while the detail
  // labels below it, anchored to the bottom, move down.
  PlaceControl(CLBpilots, 832, 56, 124, 232, akTop | akRight | akBottom);
  CLBpilots.SetPopupMenu(&PMpilot);
  PlaceLabel(LlonCaption, "Lon:", 832, 292, 30, kBottomRight);
  PlaceLabel(LletadloLon, "--", 864, 292, 92, kBottomRight);
  PlaceLabel(LlatCaption, "Lat:", 832, 308, 30, kBottomRight);
  PlaceLabel(LletadloLat, "--", 864, 308, 92, kBottomRight);
  PlaceLabel(LhdgCaption, "Hdg:", 832, 324, 30, kBottomRight);
  PlaceLabel(LletadloHdg, "--", 864, 324, 92, kBottomRight);
  PlaceLabel(LaltCaption, "Alt:", 832, 340, 30, kBottomRight);
  PlaceLabel(LletadloAlt, "--", 864, 340, 92, kBottomRight);
  PlaceLabel(LtypCaption, "Aircraft:", 832, 358, 124, kBottomRight);
  PlaceLabel(LletadloTyp, "--", 832, 374, 124, kBottomRight);

  // Right column, lower part, beside the chat list.
  PlaceBox(CBactype, "ac", 834, 407, 34, 22, kBottomRight);
  PlaceBox(CBacspd, "spd", 868, 407, 41, 22, kBottomRight);
  PlaceBox(CBachdg, "hdg", 909, 407, 48, 22, kBottomRight);
  PlaceBox(CBselcross, "Pos", 903, 432, 54, 17, kBottomRight);
  PlaceBox(CBtrails, "Trails", 903, 449, 54, 17, kBottomRight);
  PlaceButton(Barchiv, "Archive", 832, 432, 66, kBottomRight);
  PlaceButton(Bmsgrescan, "R", 832, 460, 32, kBottomRight);
  PlaceButton(Batcrefresh, "Rf", 866, 460, 32, kBottomRight);
  PlaceButton(Bmsgreleaseall, "C", 832, 488, 32, kBottomRight);
  PlaceButton(Bmsgblockall, "S", 866, 488, 32, kBottomRight);
  PlaceBox(CBnechatrizene, "Cntrl", 903, 468, 54, 17, kBottomRight);
  CBnechatrizene.SetChecked(true);
  PlaceBox(CBnechatvse, "All", 903, 485, 54, 17, kBottomRight);
  PlaceBox(CBzobrazovatmojezpravy, "My", 903, 502, 54, 17, kBottomRight);
  CBzobrazovatmojezpravy.SetChecked(true);

  // Bottom row: the chat edit stretches with the window.
  PlaceLabel(Lnickname, "Chat:", 8, 533, 50, akLeft | akBottom);
  PlaceControl(Echatmsg, 60, 529, 580, 23, akLeft | akRight | akBottom);
  PlaceButton(Bchatsend, ">>>", 644, 528, 40, kBottomRight);
  // Shows the push-to-talk state; only the program changes it.
  PlaceBox(CBunmute, "Frq", 692, 530, 84, 22, kBottomRight);
  CBunmute.SetEnabled(false);
  PlaceButton(Bfgcomset, "Com", 780, 528, 48, kBottomRight);

  // Hidden, and wired to an empty handler.
  PlaceButton(Button3, "Button3", 0, 0, 75);
  Button3.SetVisible(false);

  // The position sender stays off here; the start-up replaces only its interval, from the dialog's
  // repeat field.
  Tposdata.SetEnabled(false);
  Tposdata.SetInterval(600);
  TseznamLetadel.SetInterval(1000);
  // The housekeeping tick runs from creation on, before any start-up has loaded an airport.
  TseznamLetadel.SetEnabled(true);
  // Enabled only at the end of a successful start-up, once the airport data are loaded.
  Trefreshradar.SetEnabled(false);
  Trefreshradar.SetInterval(1000);
  // Its interval comes from the start-up: the dialog's minutes times 60000.
  TmetarRefresh.SetEnabled(false);
  Tchatrozestup.SetEnabled(false);
  Tchatrozestup.SetInterval(4000);

  // Both are replaced by the start-up from the start dialog.
  UDPclient.Host = "mpserver01.flightgear.org";
  UDPclient.Port = 5000;

  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, Word& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  OnKeyUp = [this](TObject* sender, Word& key, TShiftState shift) {
    FormKeyUp(sender, key, shift);
  };
  MIquit.OnClick = [this](TObject* sender) { MIquitClick(sender); };
  MIabout.OnClick = [this](TObject* sender) { MIaboutClick(sender); };
  Button3.OnClick = [this](TObject* sender) { Button3Click(sender); };
  CBonline.OnChange = [this](TObject* sender) { CBonlineChange(sender); };
  CBonline.OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                              int y) { CBonlineMouseUp(sender, button, shift, x, y); };

  // One resize handler serves both the picture and the six layer boxes, so toggling a layer
  // redraws by the same path as resizing.
  const TNotifyEvent resize = [this](TObject* sender) { IradarResize(sender); };
  Iradar.OnResize = resize;
  Trefreshradar.OnTimer = [this](TObject* sender) { TrefreshradarTimer(sender); };
  Iradar.OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                              int y) { IradarMouseDown(sender, button, shift, x, y); };
  CBshowcircles.OnChange = resize;
  CBostatniletiste.OnChange = resize;
  CBnav.OnChange = resize;
  CBmarker.OnChange = resize;
  CBfix.OnChange = resize;
  CBfiximp.OnChange = resize;
  Bsave.OnClick = [this](TObject* sender) { BsaveClick(sender); };
  BviewO1.OnClick = [this](TObject* sender) { BviewO1Click(sender); };
  // The five view buttons and the five zoom items share one handler, which works out the preset
  // number from the sender.
  const TNotifyEvent viewSwitch = [this](TObject* sender) { Bview1Click(sender); };
  for (TButton* b : {&Bview1, &Bview2, &Bview3, &Bview4, &Bview5}) b->OnClick = viewSwitch;
  for (TMenuItem* i : {&MIzoom1, &MIzoom2, &MIzoom3, &MIzoom4, &MIzoom5}) i->OnClick = viewSwitch;
  // The five pan buttons share BviewLClick, which tells them apart by the sender.
  const TNotifyEvent pan = [this](TObject* sender) { BviewLClick(sender); };
  for (TButton* b : {&BviewL, &BviewU, &BviewD, &BviewR, &BviewO}) b->OnClick = pan;
  BviewPlus.OnClick = [this](TObject* sender) { BviewPlusClick(sender); };
  BviewMinus.OnClick = [this](TObject* sender) { BviewMinusClick(sender); };

  Tposdata.OnTimer = [this](TObject* sender) { TposdataTimer(sender); };
  UDPclient.OnReceive = [this](TLSocket* socket) { UDPclientReceive(socket); };
  UDPclient.OnError = [this](const std::string& msg, TLSocket* socket) {
    UDPclientError(msg, socket);
  };

  TseznamLetadel.OnTimer = [this](TObject* sender) { TseznamLetadelTimer(sender); };
  Bpilot_zadny.OnClick = [this](TObject* sender) { Bpilot_zadnyClick(sender); };
  EpocetPilotu.OnClick = [this](TObject* sender) { EpocetPilotuClick(sender); };
  CLBpilots.OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                 int y) { CLBpilotsMouseDown(sender, button, shift, x, y); };
  CLBpilots.OnClickCheck = [this](TObject* sender) { CLBpilotsClickCheck(sender); };
  CLBpilots.OnDblClick = [this](TObject* sender) { CLBpilotsDblClick(sender); };
  CLBpilots.OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                               int y) { CLBpilotsMouseUp(sender, button, shift, x, y); };

  Bfgcomset.OnClick = [this](TObject* sender) { BfgcomsetClick(sender); };
  MIfgcomSettings.OnClick = [this](TObject* sender) { MIfgcomSettingsClick(sender); };

  // The chat and METAR controls are wired by functions in their own files.
  ConnectChatHandlers();
  ConnectMetarHandlers();
}

TFmain1::~TFmain1() = default;

void TFmain1::FormCreate(TObject* /*Sender*/) {
  // Prepared here, before any packet can be encoded or decoded.
  InitByteOrder();
  // With these set, the first activation runs the start-up and the first radar frame repaints a
  // fresh, empty background.
  FirstActivate = true;
  RadarDirty = true;
  RadarBackground = std::make_unique<TBitmap>();
}

void TFmain1::FormActivate(TObject* /*Sender*/) {
  if (!FirstActivate) return;
  // Cleared first: the dialog and the boxes below activate this window again.
  FirstActivate = false;

  // The push-to-talk box shows the frequency text from the FGCom dialog.
  CBunmute.SetCaption(Ffgcom->Ecoma.Text());
  StationData.OutgoingChat = "Hello";
  // A restart to an airport without a tower must fall back to that airport's first runway.
  StationData.Icao.clear();
  // A reference of exactly 0,0 is the mark, tested after the first load, that no tower position
  // was found; the zeroed counts make the loaders start from empty tables.
  StationData.RefLon = 0.0;
  StationData.RefLat = 0.0;
  StationData.RunwayCount = 0;
  StationData.TaxiwayCount = 0;
  StationData.OtherAirportCount = 0;
  StationData.FixCount = 0;
  StationData.NavaidCount = 0;

  // Cancelling the dialog closes the window; FirstActivate is already false by this point.
  if (Fairportsel->ShowModal() != mrOk) {
    Close();
    return;
  }

  // A field that does not convert ends the start-up here, with the settings before it taken.
  StationData.Callsign = Fairportsel->Ecallsign.Text();
  StationData.Icao = Fairportsel->Eicao.Text();
  UDPclient.Host = Fairportsel->Eserver.Text();
  UDPclient.Port = PortFromText(Fairportsel->Eport.Text());
  // The interval is taken in milliseconds, as the dialog's "Repeat (ms)" field names it.
  Tposdata.SetInterval(StrToInt(Fairportsel->Eportrepeat.Text()));
  // Without a "/" in the server text the METAR settings stay as they were, port included.
  if (const auto target =
          MetarTargetFromServer(Fairportsel->EmetarUrl.Text(), Fairportsel->EmetarAirport.Text())) {
    MetarHttp.Host = target->Host;
    MetarHttp.URI = target->URI;
    MetarHttp.Port = PortFromText(Fairportsel->EmetarPort.Text());
  }
  // Minutes become milliseconds in 64 bits: 40000 minutes give 2,400,000,000 ms, more than a
  // 32-bit int holds.
  const int64_t metarInterval =
      static_cast<int64_t>(StrToInt(Fairportsel->EmetarRepeat.Text())) * 60000;
  TmetarRefresh.SetInterval(metarInterval);
  // Zero minutes leaves automatic METAR off, and the menu check then shows the timer's state.
  TmetarRefresh.SetEnabled(metarInterval != 0);
  MImetarOnoff.SetChecked(TmetarRefresh.Enabled());

  Licao.SetCaption(StationData.Icao);
  // Only the first seven characters are kept, in StationData as well as on the label: "ABCDEFGHI"
  // becomes "ABCDEFG".
  if (StationData.Callsign.size() > 7) StationData.Callsign.resize(7);
  Lnickname.SetCaption(StationData.Callsign);

  // A first pass over the airport data; no runway found for the code means the airport is missing,
  // and the window closes.
  LoadAptDat('B');
  if (StationData.RunwayCount == 0) {
    Application.MessageBox("Airport was not found. Application terminated.", "Reading data");
    Close();
    return;
  }
  if (StationData.RefLon == 0.0 && StationData.RefLat == 0.0) {
    Application.MessageBox("Airport has no tower. First runway used as position.", "Reading data");
    StationData.RefLon = StationData.Runways[0].Lon;
    StationData.RefLat = StationData.Runways[0].Lat;
  }
  // The second pass runs only after the reference point is settled, from the tower or the first
  // runway.
  LoadAptDat('O');
  StationData.Runways[0].ArrivalEnd2 = true;
  StationData.Runways[0].DepartureEnd2 = true;
  LoadNavDat();
  LoadFixDat();

  // The tower's height, not the airport elevation of apt.dat.
  StationData.Elevation = 150.0;
  // The nautical-mile scale depends only on the reference latitude; at the equator both values are
  // about 59.9.
  NmPerDegree(StationData.RefLon, StationData.RefLat, StationData.NmPerDegLon,
              StationData.NmPerDegLat);

  // Defaults are set first, then a preset file named after the airport, as "./ABCD.txt" for code
  // ABCD, may override them; the layer boxes then take preset 1's switches, which fires their
  // change handlers.
  CurrentView = 1;
  SetDefaultViews();
  LoadViews("./" + StationData.Icao + ".txt");
  LoadLayerBoxes(Views[CurrentView]);

  // Elevation is in feet here: 150 feet is about 45.7 metres above the ellipsoid in the
  // earth-centred position.
  GeodeticToCartesian(StationData.RefLon, StationData.RefLat, StationData.Elevation, StationData.X,
                      StationData.Y, StationData.Z);
  // Enabled last, so that the first frame sees the loaded data and the station's position.
  Trefreshradar.SetEnabled(true);
}

void TFmain1::CBonlineMouseUp(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                              int /*X*/, int /*Y*/) {
  // Only the right button restarts.
  if (Button != mbRight) return;
  // Going off-line first: its change handler stops sending and drops the socket.
  if (CBonline.Checked()) CBonline.SetChecked(false);
  // Calling the handler directly with the flag set repeats the whole start-up, start dialog
  // included, without waiting for the window to be activated again.
  FirstActivate = true;
  FormActivate(this);
}

void TFmain1::MIquitClick(TObject* /*Sender*/) { Close(); }

void TFmain1::FormClose(TObject* /*Sender*/, TCloseAction& /*CloseAction*/) {
  // The relay socket is closed on the way out only when it is connected.
  if (UDPclient.Connected()) UDPclient.Disconnect();
}

void TFmain1::MIaboutClick(TObject* /*Sender*/) { Fabout->ShowModal(); }

void TFmain1::Button3Click(TObject* /*Sender*/) {}

void FmainInitialization() {}

// Everything the module keeps back to its state at program start.
void FmainFinalization() {
  // Undoes what the creation handler and the start-up leave behind: the bitmap and the METAR texts
  // are released, and the flags go back to their starting values.
  RadarBackground.reset();
  ReleaseMetarTexts();
  FirstActivate = false;
  RadarDirty = true;
  PilotSelIndex = 0;
  PilotPrevSelIndex = 0;
  PilotCheckClicked = false;
}
