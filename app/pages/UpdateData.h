#pragma once

#include <QString>

// A view that can be told that a reading arrived.
class UpdateData
{
public:
    virtual ~UpdateData() = default;
    // `heartRate`: the heart rate of the latest valid frame, in decimal.
    virtual void onupdateDeviceData(const QString &heartRate) = 0;
};
