#include "weather/metarurl.h"

#include <gtest/gtest.h>

namespace {

// The cases show the input used exactly as typed: a lower-case airport is kept, no slash is
// inserted before the airport, a leading slash gives an empty host, and spaces stay.
TEST(MetarTargetFromServer, HostIsTheTextBeforeTheFirstSlash) {
  struct Case {
    const char* server;
    const char* airport;
    const char* host;
    const char* uri;
  } cases[] = {
      {"tgftp.nws.noaa.gov/pub/data/observations/metar/stations/", "LKPR", "tgftp.nws.noaa.gov",
       "HTTP://tgftp.nws.noaa.gov/pub/data/observations/metar/stations/LKPR.TXT"},
      // Taken as typed: no slash added, no case changed, nothing trimmed.
      {"metar.example.org/st", "lkvo", "metar.example.org", "HTTP://metar.example.org/stlkvo.TXT"},
      {"host:8080/a/b/", "LKPR", "host:8080", "HTTP://host:8080/a/b/LKPR.TXT"},
      {"/only/a/path/", "LKPR", "", "HTTP:///only/a/path/LKPR.TXT"},
      {"h/", "", "h", "HTTP://h/.TXT"},
      {" spaced /x/", "LKPR", " spaced ", "HTTP:// spaced /x/LKPR.TXT"},
  };
  for (const auto& c : cases) {
    const auto target = MetarTargetFromServer(c.server, c.airport);
    ASSERT_TRUE(target.has_value()) << c.server;
    EXPECT_EQ(target->Host, c.host) << c.server;
    EXPECT_EQ(target->URI, c.uri) << c.server;
  }
}

// Neither an empty text nor a backslash counts as the separator.
TEST(MetarTargetFromServer, TextWithoutSlashNamesNoServer) {
  for (const char* server : {"", "metar.example.net", "back\\slash"}) {
    EXPECT_FALSE(MetarTargetFromServer(server, "LKPR").has_value()) << server;
  }
}

}  // namespace
