// Not a test: shows the layer's controls in two windows, to look at them (run under Xvfb and
// take a screenshot). It ends by itself after a few seconds.
#include <stdexcept>
#include <string>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace {

// Builds the main window: a splitter holding the radar picture and the chat list fills the left
// part, and a column of controls sits on the right. The right-column controls are anchored top and
// right, so they keep their distance from the right edge when the window is resized.
class DemoMain : public TForm {
 public:
  DemoMain() {
    SetCaption("Radar");
    SetClientSize(640, 420);
    bar.OnClick = nullptr;
    SetMenu(&menu);
    split.SetBounds(0, 0, 480, 420);
    split.SetAnchors(akLeft | akTop | akRight | akBottom);
    // The position is the size of pane 0, so here 300 of the 420 pixels of height go to the radar
    // and the rest to the chat.
    split.SetPosition(300);
    radar.SetAlign(alClient);
    chat.SetAlign(alClient);
    chat.Add("OK-ABC: Hello");
    chat.Add("NEW METAR: LKPR 161200Z 24010KT 9999 FEW030 12/05 Q1015");
    chat.SetChecked(1, true);
    pilots.SetBounds(490, 10, 140, 200);
    pilots.SetAnchors(akTop | akRight);
    pilots.SetSorted(true);
    for (const char* c : {"OK-ABC", "dlh4ab", "CSA123", "Zulu1"}) pilots.Add(c);
    // The list is sorted, so item indexes follow the sorted order rather than the order of adding;
    // each item is therefore looked up by text.
    pilots.SetChecked(pilots.IndexOf("CSA123"), true);
    pilots.SetItemIndex(pilots.IndexOf("OK-ABC"));
    online.SetCaption("On-line");
    online.SetBounds(490, 220, 140, 22);
    online.SetAnchors(akTop | akRight);
    chatmsg.SetBounds(490, 250, 140, 24);
    chatmsg.SetAnchors(akTop | akRight);
    chatmsg.SetText("Hello");
    send.SetCaption("Send");
    send.SetBounds(490, 280, 70, 25);
    send.SetAnchors(akTop | akRight);
    lon.SetCaption("Lon: 14.260000");
    lon.SetBounds(490, 315, 0, 0);
    lon.SetAnchors(akTop | akRight);
    // Drawing on show and on every resize of the image keeps the bitmap the same size as the
    // image.
    OnShow = [this](TObject*) { Draw(); };
    radar.OnResize = [this](TObject*) { Draw(); };
  }

 private:
  // Repaints the whole picture from scratch on each call. For example, on a 480x300 image the
  // centre is 240,150, and the outer of the five rings, with a radius of 200, spans x 40..440.
  void Draw() {
    TBitmap& b = radar.Picture();
    b.SetSize(radar.Width(), radar.Height());
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.Brush.Style = bsSolid;
    // The black pen and brush clear the previous frame. The brush is then made clear so that the
    // rings drawn next are outlines and do not cover the smaller rings inside them.
    c.Rectangle(0, 0, b.Width(), b.Height());
    c.Brush.Style = bsClear;
    int cx = b.Width() / 2, cy = b.Height() / 2;
    c.Pen.Color = 0x303030;
    for (int i = 1; i <= 5; ++i) c.Ellipse(cx - 40 * i, cy - 40 * i, cx + 40 * i, cy + 40 * i);
    c.Pen.Color = 0x707070;
    c.Pen.Width = 4;
    c.Line(cx - 60, cy + 20, cx + 60, cy - 20);
    // The pen width is reset so that the lines after the thick one are drawn one pixel wide.
    c.Pen.Width = 1;
    c.Pen.Color = 0xA0A000;
    c.Pen.Style = psDot;
    c.Line(cx - 60, cy + 20, cx - 300, cy + 100);
    c.Pen.Style = psSolid;
    c.Pen.Color = 0x808080;
    c.Line(cx, 0, cx, b.Height());
    c.Line(0, cy, b.Width(), cy);
    c.Pen.Color = 0x0093FF;
    c.Font.Color = 0x0093FF;
    c.Font.Size = 7;
    // An 8x8 circle centred at cx+80, cy-50, with a short stroke to its upper right and two text
    // lines just below it.
    c.Ellipse(cx + 76, cy - 54, cx + 84, cy - 46);
    c.Line(cx + 80, cy - 50, cx + 91, cy - 61);
    c.TextOut(cx + 80, cy - 44, "OK-ABC (c172p)");
    c.TextOut(cx + 80, cy - 29, "2500 ft  101 kts");
    c.Font.Color = 0x808080;
    // The label sits just outside the first ring, whose radius is 40.
    c.TextOut(cx + 43, cy + 3, "1NM");
  }

  TMainMenu menu;
  TMenuItem bar{&menu, "System"};
  TMenuItem quit{&bar, "Quit"};
  TMenuItem radarMenu{&menu, "Radar"};
  TMenuItem messages{&menu, "Messages"};
  // Members are built in declaration order, so the menu and the splitter must come before the
  // items and children that take their addresses.
  TPairSplitter split{this};
  TImage radar{&split.Side(0)};
  TCheckListBox chat{&split.Side(1)};
  TCheckListBox pilots{this};
  TCheckBox online{this};
  TEdit chatmsg{this};
  TButton send{this};
  TLabel lon{this};
};

class DemoDialog : public TForm {
 public:
  DemoDialog() {
    SetCaption("Select airport");
    SetBorderStyle(bsDialog);
    SetClientSize(300, 170);
    const char* captions[] = {"Airport ICAO", "Callsign", "Server"};
    const char* texts[] = {"LKPR", "LKPR_TW", "mpserver.example.org"};
    for (int i = 0; i < 3; ++i) {
      labels[i].SetCaption(captions[i]);
      // Row i puts its label at y 20+32i and its edit at y 16+32i; for example, the third row has
      // its label at 84 and its edit spanning 80..104.
      labels[i].SetBounds(16, 20 + 32 * i, 0, 0);
      edits[i].SetBounds(120, 16 + 32 * i, 160, 24);
      edits[i].SetText(texts[i]);
    }
    edits[0].SetCharCase(ecUppercase);
    ok.SetCaption("OK");
    ok.SetModalResult(mrOk);
    ok.SetBounds(205, 130, 75, 25);
  }

 private:
  TLabel labels[3] = {TLabel(this), TLabel(this), TLabel(this)};
  TEdit edits[3] = {TEdit(this), TEdit(this), TEdit(this)};
  TButton ok{this};
};

}  // namespace

// An optional first argument chooses what appears 300 ms after start: "box" shows a message box,
// "error" throws from a timer handler, and anything else shows the dialog without blocking. A
// second timer ends the run after 4 s.
int main(int argc, char** argv) {
  std::string show = argc > 1 ? argv[1] : "";
  Application.Initialize();
  DemoMain* main = nullptr;
  DemoDialog* dialog = nullptr;
  // The main window is created first so that it becomes the application's main form.
  Application.CreateForm(main);
  Application.CreateForm(dialog);
  main->SetBounds(0, 0, 640, 420);
  dialog->SetBounds(660, 40, 300, 170);
  TTimer end;
  end.SetInterval(4000);
  end.OnTimer = [](TObject*) { Application.Terminate(); };
  TTimer open;
  open.SetInterval(300);
  open.OnTimer = [&](TObject*) {
    // The timer disables itself before doing anything else, so it fires only once, including on
    // the path that throws.
    open.SetEnabled(false);
    if (show == "box") {
      Application.MessageBox(
          "Can not connect to server - please wait for previous connection timeout",
          "Connection error");
    } else if (show == "error") {
      throw std::runtime_error("\"12a\" is an invalid integer");
    } else {
      dialog->Show();
    }
  };
  Application.Run();
  Application.ReleaseForms();
  return 0;
}
