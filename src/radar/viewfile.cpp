/*
 * Saves and loads the five view presets and the important-fix marks as key=value text lines.
 * SaveViews writes ten "Disp"-plus-number lines per preset, then one "FIX=" line per important
 * fix. LoadViews splits each line at '=' and passes "Disp" lines to ReadPresetLine and "FIX="
 * lines to MarkImportant. Both work on the globals Views and StationData. Loading only sets what
 * it finds, so a preset or fix the file does not name keeps its state, and no mark is ever
 * cleared.
 */
#include "radar/viewfile.h"

#include <string_view>
#include <vector>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "rtl/conv.h"
#include "rtl/strsplit.h"
#include "rtl/textfile.h"

namespace {

// Uses six decimals, which LoadViews reads back through StrToFloat. A scale below 0.0000005 is
// saved as 0.000000, which SetScale refuses on load.
std::string Number(double value) { return FormatFixed(value, 6); }

const char* Switch(bool on) { return on ? "T" : "F"; }

// The projection and the pan steps divide by the scale: a scale of zero or below (which
// would also mirror the picture) must never replace a usable one.
void SetScale(double& scale, std::string_view text) {
  double value = StrToFloat(text);
  if (value > 0.0) scale = value;
}

// line[4] is the character after "Disp"; any character outside 1..5, or a line too short to have
// one, falls back to preset 1. For example, "Disp3scX=0.030000" selects Views[3] with key
// "scX=0.030000", and value is the text after the first '='.
void ReadPresetLine(std::string_view line, const std::string& value) {
  char digit = line.size() > 4 ? line[4] : '\0';
  view& v = Views[digit >= '1' && digit <= '5' ? digit - '0' : 1];
  std::string_view key = line.size() > 5 ? line.substr(5) : std::string_view();
  if (key.starts_with("X=")) {
    v.PanX = StrToFloat(value);
  } else if (key.starts_with("Y=")) {
    v.PanY = StrToFloat(value);
  } else if (key.starts_with("scX=")) {
    SetScale(v.ScaleX, value);
  } else if (key.starts_with("scY=")) {
    SetScale(v.ScaleY, value);
  } else {
    // Switches are set through member pointers. Only the exact value "T" turns one on, and a key
    // not in the table is ignored.
    struct Flag {
      const char* key;
      bool view::*field;
    };
    static constexpr Flag kFlags[] = {
        {"dst=", &view::ShowRings},        {"fix=", &view::ShowFixes},
        {"mkr=", &view::ShowMarkers},      {"nav=", &view::ShowNavaids},
        {"oa=", &view::ShowOtherAirports}, {"imp=", &view::OnlyImportantFixes},
    };
    for (const Flag& f : kFlags) {
      if (key.starts_with(f.key)) {
        v.*f.field = value == "T";
        break;
      }
    }
  }
}

// Every fix with that ident is marked, so duplicates are all marked; an ident with no matching fix
// changes nothing.
void MarkImportant(const std::string& ident) {
  for (int32_t i = 0; i < StationData.FixCount; ++i) {
    Rdata_ostatniletiste& fix = StationData.Fixes[static_cast<size_t>(i)];
    if (fix.Ident == ident) fix.Important = true;
  }
}

}  // namespace

void SaveViews(const std::string& fileName) {
  TextFileWriter file;
  if (!file.Create(fileName)) return;
  for (int n = 1; n <= 5; ++n) {
    const view& v = Views[n];
    const std::string key = "Disp" + IntToStr(n);
    file.WriteLine(key + "X=" + Number(v.PanX));
    file.WriteLine(key + "Y=" + Number(v.PanY));
    file.WriteLine(key + "scX=" + Number(v.ScaleX));
    file.WriteLine(key + "scY=" + Number(v.ScaleY));
    file.WriteLine(key + "dst=" + Switch(v.ShowRings));
    file.WriteLine(key + "fix=" + Switch(v.ShowFixes));
    file.WriteLine(key + "mkr=" + Switch(v.ShowMarkers));
    file.WriteLine(key + "nav=" + Switch(v.ShowNavaids));
    file.WriteLine(key + "oa=" + Switch(v.ShowOtherAirports));
    file.WriteLine(key + "imp=" + Switch(v.OnlyImportantFixes));
  }
  for (int32_t i = 0; i < StationData.FixCount; ++i) {
    const Rdata_ostatniletiste& fix = StationData.Fixes[static_cast<size_t>(i)];
    if (fix.Important) file.WriteLine("FIX=" + fix.Ident);
  }
  file.Close();
}

void LoadViews(const std::string& fileName) {
  TextFileReader file;
  if (!file.Open(fileName)) return;
  std::string line;
  while (file.ReadLine(line)) {
    std::vector<std::string> tokens = SplitDelimited(line, '=');
    if (tokens.size() < 2) continue;
    std::string_view text = line;
    if (text.starts_with("Disp")) {
      ReadPresetLine(text, tokens[1]);
    } else if (text.starts_with("FIX=")) {
      MarkImportant(tokens[1]);
    }
  }
}
