#pragma once

#include <cstdint>
#include <string>

namespace scoop {

// A time series of a run for reports: one JSON line every `every` simulated seconds and one at
// every scene switch, with the money held, earned and spent so far, the stars over all levels,
// the highest unlocked level, the active truck, both trucks' upgrade levels, and where the truck
// stands: x, z and yaw (degrees about the up axis, 0 facing +z, 90 facing +x).
class PlayTrace {
public:
    static constexpr double kDefaultEvery = 1.0;

    // Opens (truncates) the file; Ok() says whether it could.
    explicit PlayTrace(const std::string& path, double every = kDefaultEvery);
    bool Ok() const { return ok; }

    // After every frame, with the simulated time so far.
    void AfterFrame(double seconds);
    // The last sample, at the run's end.
    void Finish(double seconds);

private:
    void Write(double seconds, int scene);

    std::string file;
    bool ok = false;
    int64_t earned = 0;
    int64_t spent = 0;
    int lastMoney = 0;
    bool haveMoney = false;
    int lastScene = -2;
    double every = kDefaultEvery;
    int64_t nextRow = 0;  // in intervals
};

}  // namespace scoop
