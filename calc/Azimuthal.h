#pragma once

// The azimuthal equidistant projection round one place, on the calculation's
// sphere: every point lies at its great-circle distance from the centre, in
// the direction of its initial bearing. The antipode is the rim.

struct Vector3 {
    double x, y, z;
};

// A place on the unit sphere: x towards 0 N 0 E, y towards 0 N 90 E, z north.
Vector3 UnitVector(double latDeg, double lonDeg);

struct Azimuthal {
    double east, north;  // the planar offset, in km: east and north of the centre
};

class AzimuthalProjection {
public:
    AzimuthalProjection(double centreLatDeg, double centreLonDeg);

    // The radius of the rim in km: half the circumference.
    static double RimKm();

    // Where a unit vector lands, in km. The antipode itself lands on the rim
    // straight south of the centre.
    Azimuthal Project(const Vector3& p) const;

    // The unit vector that lands at the planar offset (within the rim).
    Vector3 Unproject(double eastKm, double northKm) const;

    // Cosine of the angle between a point and the centre: -1 at the antipode.
    double CosFromCentre(const Vector3& p) const { return p.x * c_.x + p.y * c_.y + p.z * c_.z; }

    // The centre, and the directions east and north there.
    const Vector3& Centre() const { return c_; }
    const Vector3& East() const { return east_; }
    const Vector3& North() const { return north_; }

private:
    Vector3 c_, east_, north_;
};
