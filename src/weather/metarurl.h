// Where a METAR report is fetched from: the host and request target built from the settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct MetarTarget {
  std::string Host;
  std::string URI;
};

// The server text of the start dialog is a host and a path ("host/path/"). The host is the
// text before its first "/"; the request target is "HTTP://" + the whole text + the airport +
// ".TXT", the airport as typed. A text without "/" names no server: nullopt.
std::optional<MetarTarget> MetarTargetFromServer(std::string_view server, std::string_view airport);
