/*
 * Checks the geodesy helpers against fixed numbers and against each other: geodetic-to-Cartesian
 * at known points, the inverse as a round trip, how NaN input is replaced, the heading read back
 * from an angle-axis orientation, and nautical miles per degree. The heading tests build their own
 * orientation from QuaternionFromLonLat plus a turn about the local vertical, so they exercise
 * both directions of that pair.
 */
#include "app/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Used for every degree-to-radian step in OrientationForHeading, so the orientation built here
// uses the same rounding the comment names.
constexpr double kPi = 3.14159266;  // the station's own rounding of pi
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// At lon 0, lat 0, alt 0 the point is on the equator at the prime meridian, so x is the equatorial
// radius 6378137 and y, z are 0; the second point allows 1e-6 for rounding in its larger products.
TEST(Geodesy, GeodeticToCartesianKnownPoints) {
  struct Case {
    double lon, lat, alt, x, y, z, tolerance;
  } cases[] = {
      {0.0, 0.0, 0.0, 6378137.0, 0.0, 0.0, 1e-9},
      {14.26, 50.1, 1000.0, 3973217.572154028, 1009806.935589315, 4870165.1659114, 1e-6},
  };
  for (const auto& c : cases) {
    double x, y, z;
    GeodeticToCartesian(c.lon, c.lat, c.alt, x, y, z);
    EXPECT_NEAR(x, c.x, c.tolerance) << c.lon << " " << c.lat;
    EXPECT_NEAR(y, c.y, c.tolerance) << c.lon << " " << c.lat;
    EXPECT_NEAR(z, c.z, c.tolerance) << c.lon << " " << c.lat;
  }
}

// Each case goes through both conversions and must come back; the cases cover both hemispheres,
// both signs of longitude, one near the antimeridian and one at altitude 35000.
TEST(Geodesy, CartesianToGeodeticTakesPointsBack) {
  struct Case {
    double lon, lat, alt;
  } cases[] = {
      {0.0, 0.0, 0.0},        {14.26, 50.1, 1000.0}, {-122.375, 37.619, 13.0},
      {151.18, -33.95, 21.0}, {179.9, 0.5, 35000.0}, {-0.46, 51.47, 83.0},
  };
  for (const auto& c : cases) {
    double x, y, z, lon, lat, alt;
    GeodeticToCartesian(c.lon, c.lat, c.alt, x, y, z);
    CartesianToGeodetic(x, y, z, lon, lat, alt);
    EXPECT_NEAR(lon, c.lon, 1e-9) << c.lon << " " << c.lat;
    EXPECT_NEAR(lat, c.lat, 1e-9) << c.lon << " " << c.lat;
    EXPECT_NEAR(alt, c.alt, 1e-6) << c.lon << " " << c.lat;
  }
}

// With x = y = z = 30000 the longitude is atan2(30000, 30000) = 45 degrees, and the altitude is
// strongly negative because that point lies far inside the ellipsoid.
TEST(Geodesy, CartesianToGeodeticTakesNaNAs30000) {
  double lon, lat, alt;
  CartesianToGeodetic(kNaN, kNaN, kNaN, lon, lat, alt);
  EXPECT_NEAR(lon, 45.0, 1e-6);
  // Tight enough to tell the power 0.3333333333 from an exact cube root.
  EXPECT_NEAR(lat, 57.26717105551999, 1e-11);
  EXPECT_NEAR(alt, -20717963.508508217, 1e-5);

  // One NaN coordinate alone is replaced the same way.
  double lon2, lat2, alt2;
  // Only y is NaN here and the other two already equal the replacement value, so exact equality
  // with the all-NaN call shows the replacement is made per coordinate.
  CartesianToGeodetic(30000.0, kNaN, 30000.0, lon2, lat2, alt2);
  EXPECT_EQ(lon2, lon);
  EXPECT_EQ(lat2, lat);
  EXPECT_EQ(alt2, alt);
}

// Hamilton product a · b.
void Multiply(const double a[4], const double b[4], double out[4]) {  // x, y, z, w
  // The scalar part sits last at index 3 and x, y, z at 0 to 2; out[3] is written first while
  // later lines still read a and b, so out must not alias either input.
  out[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
  out[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
  out[1] = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
  out[2] = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
}

// The angle-axis vector a pilot would send when standing at lon/lat with the given true
// heading: the local frame followed by a turn about the local vertical.
void OrientationForHeading(double lon, double lat, double headingDeg, double& ox, double& oy,
                           double& oz) {
  double local[4];
  QuaternionFromLonLat(lon * kPi / 180.0, lat * kPi / 180.0, local[0], local[1], local[2],
                       local[3]);
  // The turn is a rotation by the heading about the local z axis: the sine of the half angle in z
  // and its cosine as w.
  const double half = headingDeg * kPi / 180.0 / 2.0;
  const double turn[4] = {0.0, 0.0, std::sin(half), std::cos(half)};
  double q[4];
  // Multiplying on the right applies the turn in the local frame, after the local orientation.
  Multiply(local, turn, q);
  // Back to angle-axis: the angle is 2·acos(w), the unit axis is the vector part divided by
  // sin(angle/2), and the result is that axis scaled by the angle.
  const double angle = 2.0 * std::acos(q[3]);
  const double s = std::sin(angle / 2.0);
  ox = q[0] / s * angle;
  oy = q[1] / s * angle;
  oz = q[2] / s * angle;
}

TEST(Geodesy, HeadingOfATurnAboutTheLocalVertical) {
  struct Case {
    double lon, lat, heading;
  } cases[] = {
      {10.0, 50.0, 90.0},  {10.0, 50.0, 45.0},   {10.0, 50.0, 180.0},
      {10.0, 50.0, 270.0}, {14.26, 50.1, 123.4}, {-70.0, -33.0, 300.0},
  };
  for (const auto& c : cases) {
    double ox, oy, oz, heading;
    OrientationForHeading(c.lon, c.lat, c.heading, ox, oy, oz);
    HeadingFromOrientation(c.lon, c.lat, ox, oy, oz, heading);
    EXPECT_NEAR(heading, c.heading, 1e-6) << c.lon << " " << c.lat << " " << c.heading;
  }
}

// A heading of 0 may come back just under 360 after rounding; either end of the circle is
// accepted, but never a value outside 0 to 360.
TEST(Geodesy, HeadingOfANorthTurnStaysWithinAFullCircle) {
  double ox, oy, oz, heading;
  OrientationForHeading(10.0, 50.0, 0.0, ox, oy, oz);
  HeadingFromOrientation(10.0, 50.0, ox, oy, oz, heading);
  EXPECT_GE(heading, 0.0);
  EXPECT_LE(heading, 360.0);
  EXPECT_TRUE(heading < 1e-6 || heading > 360.0 - 1e-6) << heading;
}

// A zero or tiny orientation means no rotation, so the heading depends on the position alone; NaN
// orientation or position is read as zero.
TEST(Geodesy, HeadingOfNoRotation) {
  struct Case {
    double lon, lat, ox, oy, oz, heading;
  } cases[] = {
      {10.0, 50.0, 0.0, 0.0, 0.0, 192.96247931447394},
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},                    // both small-value tests hold: exactly 0
      {10.0, 50.0, 1e-7, 0.0, 0.0, 192.96247931447394},  // below 1e-6: no rotation
      // NaN orientation components and position are taken as 0.
      {10.0, 50.0, kNaN, kNaN, kNaN, 192.96247931447394},
      {kNaN, kNaN, 0.0, 0.0, 0.0, 0.0},
      // The station's own orientation (1, 0, 0) at its airport.
      {14.26, 50.1, 1.0, 0.0, 0.0, 198.3294706800779},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the function writes the heading in every case.
    double heading = -1.0;
    HeadingFromOrientation(c.lon, c.lat, c.ox, c.oy, c.oz, heading);
    EXPECT_NEAR(heading, c.heading, 1e-9) << c.lon << " " << c.lat << " " << c.ox;
  }
}

// Equal results at longitudes 14.26 and -120 show that longitude is ignored; at the equator the
// two distances per degree coincide.
TEST(Geodesy, NmPerDegreeDependsOnLatitudeOnly) {
  struct Case {
    double lon, lat, perLon, perLat;
  } cases[] = {
      {14.26, 50.1, 38.578799286811766, 60.14314682005348},
      {-120.0, 50.1, 38.578799286811766, 60.14314682005348},
      {0.0, 0.0, 59.90618377921863, 59.90618377921863},
      {179.0, 0.0, 59.90618377921863, 59.90618377921863},
  };
  for (const auto& c : cases) {
    double perLon, perLat;
    NmPerDegree(c.lon, c.lat, perLon, perLat);
    EXPECT_NEAR(perLon, c.perLon, 1e-9) << c.lon << " " << c.lat;
    EXPECT_NEAR(perLat, c.perLat, 1e-9) << c.lon << " " << c.lat;
  }
}

}  // namespace
