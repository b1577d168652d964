#pragma once
#include "ui/widgets/zq_countdown_base.h"

namespace zq {

// The two largest units of a time (days and hours, hours and minutes, or
// minutes and seconds) set into a format text at "%time", or the relative
// form. A value of a day or more stops the ticking until the next set
// operation. The unit texts are read again on LANGUAGE_MODIFIED (4801).
class ZqFixDigitCountdownUtils : public ZqCountdownBase {
public:
    std::string formatStr;
    std::string secondStr;
    bool isShowMinute = true;
    // Ticking is on.
    bool needUpdate = true;
    // The last time text.
    std::string tempStr;
    std::string formatLang = "%time";
    std::string space = " ";

    const char* typeName() const override { return "ZqFixDigitCountdownUtils"; }
    void start() override;
    void onDestroy() override;

    void SetCountDownTime(double leftTime, std::int32_t funcType, const std::string& formatStr,
                          bool isShowMinute);
    void SetCountUpTime(double startTime, std::int32_t funcType, const std::string& formatStr,
                        bool isShowJustTime);
    void SetCountUpTimeWithLimit(double startTime, double maxValue, std::int32_t funcType,
                                 const std::string& formatStr, bool isShowJustTime);
    // Reloads the unit texts and clears the shown text.
    void ChangeSelfText();

    // The text a value shows, and the time text it puts in tempStr.
    std::string Format(std::int32_t t);

protected:
    bool ticking() const override { return needUpdate; }
    void show(std::int32_t t) override;

private:
    bool registered_ = false;
};

} // namespace zq
