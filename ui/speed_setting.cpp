#include "ui/speed_setting.h"

#include <QSettings>

#include "core/pacer.h"

namespace zantrel::ui {

namespace {
constexpr const char* kKey = "speed/percent";
}

SpeedSetting::SpeedSetting(QObject* parent) : QObject(parent) {
    bool ok = false;
    const int stored = QSettings().value(kKey, kDefaultPercent).toInt(&ok);
    percent_ = ok && Pacer::valid_speed(stored) ? stored : kDefaultPercent;
}

void SpeedSetting::setPercent(int32_t percent) {
    if (!Pacer::valid_speed(percent)) return;
    QSettings().setValue(kKey, percent);
    if (percent == percent_) return;
    percent_ = percent;
    emit changed(percent);
}

void SpeedSetting::setAchieved(std::optional<double> percent) {
    if (percent == achieved_) return;
    achieved_ = percent;
    emit achievedChanged();
}

QString SpeedSetting::label(int32_t percent) {
    return percent == Pacer::kUnlimited ? QStringLiteral("Unlimited") : QStringLiteral("%1 %").arg(percent);
}

}  // namespace zantrel::ui
