/*
 * Splits the server setting into the host and request target for a METAR fetch, in one function
 * without state.
 */
#include "weather/metarurl.h"

std::optional<MetarTarget> MetarTargetFromServer(std::string_view server,
                                                 std::string_view airport) {
  const std::string_view::size_type slash = server.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  MetarTarget target;
  target.Host = std::string(server.substr(0, slash));
  target.URI = "HTTP://";
  target.URI.append(server).append(airport).append(".TXT");
  return target;
}
