#pragma once
#include "ui/widgets/zq_countdown_base.h"

namespace zq {

// A clock of hours, minutes and seconds within a day ("01:01:01"), days and
// hours beyond ("1d1h"), or the relative form, with a prefix and a suffix.
class ZqCountdownUtils : public ZqCountdownBase {
public:
    std::string prefix, suffix;
    bool manyDaysIsShowHours = true;
    bool inDayIsShowSuffix = false;

    const char* typeName() const override { return "ZqCountdownUtils"; }
    // Takes the text targets and reads the unit texts once.
    void start() override;

    // Counts down from leftTime seconds (negative: 0); isShowJustTime stays.
    void SetCountDownTime(const std::string& prefix, double leftTime, const std::string& suffix,
                          std::int32_t funcType, bool manyDaysIsShowHours, bool inDayIsShowSuffix);
    // Counts up from startTime; a limit set earlier stays.
    void SetCountUpTime(const std::string& prefix, double startTime, const std::string& suffix,
                        std::int32_t funcType, bool manyDaysIsShowHours, bool inDayIsShowSuffix,
                        bool isShowJustTime);
    void SetCountUpTimeWithLimit(const std::string& prefix, double startTime, const std::string& suffix,
                                 double maxValue, std::int32_t funcType, bool manyDaysIsShowHours,
                                 bool inDayIsShowSuffix, bool isShowJustTime);

    // The text a value shows (what a tick writes).
    std::string Format(std::int32_t t) const;

protected:
    void show(std::int32_t t) override { write(Format(t)); }
};

} // namespace zq
