#pragma once
// What a chart's series and axes tell their chart control when a host changes them, so that the control
// repaints once at the next paint instead of after every call.
class IChartChangeSink {
public:
    virtual void OnChartChanged() = 0;

protected:
    ~IChartChangeSink() = default;
};
