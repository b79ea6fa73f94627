#pragma once
// CVehicleSpeed: the vehicle-speed estimate's record ("./RecordPara/vehiclepara", 200 bytes, little-endian
// doubles: thirteen vehicle, road and general parameters, the five variables of the measurement, and the
// torque signal's name) and its step: every 5 s the speed from the motor torque by the vehicle's
// longitudinal equation of motion, M·δ·(v − vp)/Δt = Ft − Fg − Fr − a·v². Window-free.
#include <cstdint>
#include <string>

struct VehicleParaRecord {
    enum { kSize = 200, kNameBytes = 56, kMaxName = 55, kParameters = 13 };
    // m, mc, A, d, ig, i0, eta, theta (degrees), f, Cd, rho, g, delta: the parameters in file order.
    double Parameters[kParameters] = {};
    double Speed = 0, Torque = 0, Time = 0, PreviousSpeed = 0, PreviousTime = 0;
    char TorqueName[kNameBytes] = {};

    bool Parse(const uint8_t* data, size_t size);
    // The five variables are written as zeros, whatever they hold.
    void Serialize(uint8_t out[kSize]) const;
    bool Load(const std::string& path);
    // Through a temporary file; false when it could not be written.
    bool Save(const std::string& path) const;
    // False (name unchanged) for a name of more than 55 bytes.
    bool SetTorqueName(const std::string& name);
};

class CVehicleSpeed {
public:
    // A start: the measurement's time, speed and previous ones begin at 0.
    static void Start(VehicleParaRecord& r);
    // One tick at `time` seconds from the start with `torque` N·m. False when the step has no usable
    // result (Δt not above 0, no real root, a degenerate equation): all five variables stay as they were.
    static bool Step(VehicleParaRecord& r, double time, double torque);
};
