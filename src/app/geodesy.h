// Conversions between the station's degrees and feet and the network's earth-centred metres.
#pragma once

// Longitude and latitude in degrees, altitude in feet, to earth-centred x, y, z in metres.
void GeodeticToCartesian(double lon, double lat, double alt, double& x, double& y, double& z);

// Earth-centred metres back to longitude, latitude (degrees) and altitude (feet).
// A NaN coordinate is taken as 30000.0.
void CartesianToGeodetic(double x, double y, double z, double& lon, double& lat, double& alt);

// Rotation from the earth-centred frame to the local horizontal frame at a point given in
// radians; (x, y, z) is the imaginary part, w the real part.
void QuaternionFromLonLat(double lon, double lat, double& x, double& y, double& z, double& w);

// True heading (degrees, 0 to 360) of an orientation sent as an angle-axis vector (radians)
// by a sender at the given longitude and latitude (degrees). NaN inputs are taken as 0.0.
void HeadingFromOrientation(double lon, double lat, double oriX, double oriY, double oriZ,
                            double& heading);

// Nautical miles per degree of longitude and of latitude at a latitude; the longitude has
// no effect.
void NmPerDegree(double lon, double lat, double& nmPerDegLon, double& nmPerDegLat);
