/*
 * Converts the 200-byte parameter record between file and memory and advances the speed by one
 * time step. The equation of motion is rearranged to a·v² + b·v + c = 0 and solved for the new
 * speed, starting from the speed and time of the last successful step. Start must come before the
 * first Step of a run, because Δt is measured from the stored time. A rejected step writes
 * nothing, so the next one spans the longer interval.
 */
#include "pelloran/devicewindow/vehiclespeed.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "pelloran/devicewindow/recordfolder.h"

namespace {

double ReadDouble(const uint8_t* p)
{
    uint64_t bits = 0;
    // Built from the highest byte down, so the result does not depend on the machine's byte order.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | p[i];
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

void WriteDouble(uint8_t* p, double v)
{
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        p[i] = (uint8_t)bits;
}

}  // namespace

bool VehicleParaRecord::Parse(const uint8_t* d, size_t size)
{
    if (!d || size < kSize)
        return false;
    for (int i = 0; i < kParameters; ++i)
        Parameters[i] = ReadDouble(d + 8 * i);
    Speed = ReadDouble(d + 104);
    Torque = ReadDouble(d + 112);
    Time = ReadDouble(d + 120);
    PreviousSpeed = ReadDouble(d + 128);
    PreviousTime = ReadDouble(d + 136);
    memcpy(TorqueName, d + 144, kNameBytes);
    TorqueName[kMaxName] = 0;  // a name always ends inside its field
    return true;
}

void VehicleParaRecord::Serialize(uint8_t out[kSize]) const
{
    memset(out, 0, kSize);
    for (int i = 0; i < kParameters; ++i)
        WriteDouble(out + 8 * i, Parameters[i]);
    // Stops at 55 bytes, so the last byte of the field stays 0 even if the array holds no
    // terminator.
    memcpy(out + 144, TorqueName, strnlen(TorqueName, kMaxName));
}

bool VehicleParaRecord::Load(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");  // read only
    if (!f)
        return false;
    uint8_t data[kSize];
    const size_t n = fread(data, 1, sizeof data, f);
    fclose(f);
    return Parse(data, n);
}

bool VehicleParaRecord::Save(const std::string& path) const
{
    uint8_t data[kSize];
    Serialize(data);
    return CRecordFolder::WriteWhole(path, data, sizeof data);
}

bool VehicleParaRecord::SetTorqueName(const std::string& name)
{
    if (name.size() > (size_t)kMaxName)
        return false;
    memset(TorqueName, 0, sizeof TorqueName);
    memcpy(TorqueName, name.data(), name.size());
    return true;
}

void CVehicleSpeed::Start(VehicleParaRecord& r)
{
    r.Time = r.PreviousTime = r.Speed = r.PreviousSpeed = 0;
}

bool CVehicleSpeed::Step(VehicleParaRecord& r, double time, double torque)
{
    const double* p = r.Parameters;
    const double m = p[0], mc = p[1], area = p[2], d = p[3], ig = p[4], i0 = p[5], eta = p[6], theta = p[7], f = p[8],
                 cd = p[9], rho = p[10], g = p[11], delta = p[12];
    const double tp = r.Time, vp = r.Speed;
    const double dt = time - tp;
    // Written as a negation so that a NaN is refused too.
    if (!(dt > 0))
        return false;
    const double mass = m + mc;
    const double thetaR = 2 * theta * 3.141592653589793 / 360;
    double a = rho * area * cd / 2;
    // Drag and rolling resistance oppose the motion, so both change sign when the last speed is
    // negative; a speed of 0 counts as forward.
    if (vp < 0)
        a = -a;
    const double b = mass * delta / dt;
    const double fg = std::sin(thetaR) * mass * g;
    double fr = std::cos(thetaR) * mass * g * f;
    if (vp < 0)
        fr = -fr;
    const double fi = mass * delta * vp / dt;
    const double ft = torque * i0 * ig * eta / (d / 2);
    const double c = fg + fr - fi - ft;
    double v;
    if (a == 0) {
        if (b == 0)
            return false;
        v = -c / b;  // the equation is linear
    } else {
        const double disc = b * b - 4 * a * c;
        if (!(disc >= 0))
            return false;
        // For b above 0 this is the root that tends to -c / b as the drag term shrinks, so it
        // agrees with the linear case. With a = 1, b = 3, c = -4 the discriminant is 25 and v is
        // 1.
        v = (-b + std::sqrt(disc)) / (2 * a);
    }
    // A stored NaN or infinity would become the last speed of the next step and spoil that one as
    // well.
    if (!std::isfinite(v))
        return false;
    r.PreviousTime = tp;
    r.PreviousSpeed = vp;
    r.Time = time;
    r.Torque = torque;
    r.Speed = v;
    return true;
}
