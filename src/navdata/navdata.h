// Readers of apt.dat, nav.dat and fix.dat into the navigation part of StationData.
#pragma once

// True when (lon, lat) lies strictly inside the box of 3 degrees of longitude and 2 of
// latitude around StationData.RefLon, RefLat; the readers drop every point outside it.
bool InDataWindow(double lon, double lat);

// Reads "./apt.dat". Mode 'B': the own airport (StationData.Icao): elevation, runways,
// taxiway segments and the tower as reference point. Mode 'O': the neighbouring airports
// inside the data window. Appends after the current counts; a missing file reads nothing.
// A bad row stops the reader with ConversionError or ListIndexError.
void LoadAptDat(char mode);

// Reads "./nav.dat": NDBs, VORs, markers and DMEs inside the data window into Navaids.
void LoadNavDat();

// Reads "./fix.dat": fixes inside the data window into Fixes.
void LoadFixDat();
