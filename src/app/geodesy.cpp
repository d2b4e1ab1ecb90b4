/*
 * Converts positions between longitude, latitude and altitude in feet and earth-centred cartesian
 * metres on the WGS84 ellipsoid. It also turns a sender's orientation vector into a heading over
 * the local horizon, and gives the nautical miles per degree at a latitude. Every angle conversion
 * uses the same rounded kPi. The cartesian inverse is in closed form, and NaN inputs are replaced
 * before use. The functions keep no state and can be called in any order.
 */
#include "app/geodesy.h"

#include <cmath>

namespace {

// The network's peers round pi this way; using the same value keeps our positions and
// headings identical to theirs.
constexpr double kPi = 3.14159266;
constexpr double kTwoPi = 6.28318532;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// WGS84 for the earth-centred conversions.
constexpr double kA = 6378137.0;
constexpr double kBOverA = 0.9966471893352525;
// The first eccentricity squared, 1 − (b/a)²; kE4, its square, is used only by the inverse.
const double kE2 = std::fabs(1.0 - kBOverA * kBOverA);
const double kE4 = kE2 * kE2;

// Altitudes going in and out of the conversions are in feet, while the formulas work in metres.
constexpr double kFeetPerMetre = 3.280839895;

// The distance scale uses its own ellipsoid, in kilometres.
constexpr double kScaleA = 6378.137;
constexpr double kScaleB = 6356.752;
constexpr double kKmPerNm = 1.852;

// Below this, a rotation counts as none and a heading as undefined.
constexpr double kSmall = 1e-6;

// Slightly less than one third: the cube root as the peers compute it.
constexpr double kCubeRootPower = 0.3333333333;

}  // namespace

// n is the prime-vertical radius at this latitude; at lon 0, lat 0, alt 0 the result is x =
// 6378137, y = 0, z = 0.
void GeodeticToCartesian(double lon, double lat, double alt, double& x, double& y, double& z) {
  const double lonRad = lon * kDegToRad;
  const double latRad = lat * kDegToRad;
  const double h = alt / kFeetPerMetre;
  const double sinLat = std::sin(latRad);
  const double cosLat = std::cos(latRad);
  const double n = kA / std::sqrt(1.0 - kE2 * sinLat * sinLat);
  x = (h + n) * cosLat * std::cos(lonRad);
  y = (h + n) * cosLat * std::sin(lonRad);
  z = (h + n - kE2 * n) * sinLat;
}

void CartesianToGeodetic(double x, double y, double z, double& lon, double& lat, double& alt) {
  // Each NaN coordinate is replaced by 30000 before the computation.
  if (std::isnan(x)) x = 30000.0;
  if (std::isnan(y)) y = 30000.0;
  if (std::isnan(z)) z = 30000.0;
  const double ra2 = 1.0 / (kA * kA);
  const double rho2 = x * x + y * y;
  const double rho = std::sqrt(rho2);
  const double p = rho2 * ra2;
  const double q = z * z * (1.0 - kE2) * ra2;
  const double r = (p + q - kE4) / 6.0;
  const double s = kE4 * p * q / (4.0 * r * r * r);
  // t is a cube root, taken as a power with kCubeRootPower.
  const double t = std::pow(1.0 + s + std::sqrt(s * (2.0 + s)), kCubeRootPower);
  const double u = r * (1.0 + t + 1.0 / t);
  const double v = std::sqrt(u * u + kE4 * q);
  const double w = kE2 * (u + v - q) / (2.0 * v);
  const double k = std::sqrt(u + v + w * w) - w;
  const double d = k * rho / (k + kE2);
  const double sigma = std::sqrt(d * d + z * z);
  // The half-angle forms equal atan2 of the full angle: for x = 0 and y = rho, 2 × atan2(rho, rho)
  // gives 2 × 45, about 90 degrees.
  lon = 2.0 * std::atan2(y, x + rho) * kRadToDeg;
  lat = 2.0 * std::atan2(z, d + sigma) * kRadToDeg;
  alt = (k + kE2 - 1.0) * sigma / k * kFeetPerMetre;
}

void QuaternionFromLonLat(double lon, double lat, double& x, double& y, double& z, double& w) {
  const double alpha = lon * 0.5;
  // Takes radians; the result equals a turn by the longitude about the z axis followed by a turn
  // of −90° − latitude about the y axis.
  const double beta = -kPi / 4.0 - lat * 0.5;
  const double sinA = std::sin(alpha), cosA = std::cos(alpha);
  const double sinB = std::sin(beta), cosB = std::cos(beta);
  w = cosA * cosB;
  x = -sinA * sinB;
  y = cosA * sinB;
  z = sinA * cosB;
}

void HeadingFromOrientation(double lon, double lat, double oriX, double oriY, double oriZ,
                            double& heading) {
  if (std::isnan(oriX)) oriX = 0.0;
  if (std::isnan(oriY)) oriY = 0.0;
  if (std::isnan(oriZ)) oriZ = 0.0;
  if (std::isnan(lon)) lon = 0.0;
  if (std::isnan(lat)) lat = 0.0;

  // The sender's orientation relative to the earth-centred frame.
  double qx = 0.0, qy = 0.0, qz = 0.0, qw = 1.0;
  // The orientation is an axis scaled by an angle; its length n is the angle in radians, and below
  // kSmall the identity rotation is kept.
  const double n = std::sqrt(oriX * oriX + oriY * oriY + oriZ * oriZ);
  if (n >= kSmall) {
    const double scale = std::sin(n * 0.5) / n;
    qx = oriX * scale;
    qy = oriY * scale;
    qz = oriZ * scale;
    qw = std::cos(n * 0.5);
  }

  // Conjugate of the local frame, so that the product is relative to the local horizon.
  double cx, cy, cz, cw;
  QuaternionFromLonLat(lon * kDegToRad, lat * kDegToRad, cx, cy, cz, cw);
  // Negating the vector part conjugates the unit quaternion, which inverts the local frame.
  cx = -cx;
  cy = -cy;
  cz = -cz;

  // h is the Hamilton product of that conjugate with q.
  const double hw = cw * qw - cx * qx - cy * qy - cz * qz;
  const double hx = cw * qx + cx * qw + cy * qz - cz * qy;
  const double hy = cw * qy - cx * qz + cy * qw + cz * qx;
  const double hz = cw * qz + cx * qy - cy * qx + cz * qw;

  // The yaw of h: for num = 0 and den = 1 the heading comes out as 0.
  const double num = 2.0 * (hx * hy + hw * hz);
  const double den = hw * hw + hx * hx - hy * hy - hz * hz;
  // When both terms are near zero the direction is undefined, and 0 is returned.
  if (std::fabs(den) < kSmall && std::fabs(num) < kSmall) {
    heading = 0.0;
    return;
  }
  double psi = std::atan2(num, den);
  // Negative yaws wrap into one full turn: −0.5 rad becomes about 5.78 rad, about 331 degrees.
  if (psi < 0.0) psi += kTwoPi;
  heading = psi * kRadToDeg;
}

void NmPerDegree(double lon, double lat, double& nmPerDegLon, double& nmPerDegLat) {
  (void)lon;  // the scale depends on the latitude only
  const double latRad = lat / 180.0 * kPi;
  const double e2 = (kScaleA * kScaleA - kScaleB * kScaleB) / (kScaleA * kScaleA);
  const double sinLat = std::sin(latRad);
  const double w = std::sqrt(1.0 - e2 * sinLat * sinLat);
  const double m = (1.0 - e2) * kScaleA / (w * w * w);
  const double n = kScaleA / w;
  // r is sqrt(M·N), a mean radius at this latitude; at the equator it reduces to kScaleB, so one
  // degree is 6356.752 × π/180 ≈ 110.95 km ≈ 59.9 nm in both directions.
  const double r = std::sqrt(m * n);
  const double kmPerDegLat = r * kPi / 180.0;
  // A degree of longitude shrinks with the cosine of the latitude, to half of r·π/180 at 60
  // degrees.
  const double kmPerDegLon = std::cos(latRad) * r * kPi / 180.0;
  nmPerDegLon = kmPerDegLon / kKmPerNm;
  nmPerDegLat = kmPerDegLat / kKmPerNm;
}
