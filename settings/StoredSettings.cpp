#include "settings/StoredSettings.h"

#include <cmath>

#include <QLocale>

#include "platform/SettingsStore.h"

namespace tessimor {
namespace {

QString Name(const SettingKey& key) {
    return QString::fromLatin1(key.name);
}

QString Read(SettingsStore& store, const SettingKey& key) {
    return store.Read(Name(key), QString::fromLatin1(key.defaultValue));
}

}  // namespace

WindowSettings StoredSettings::Read(SettingsStore& store) {
    WindowSettings settings;
    settings.top = GeometryValue(tessimor::Read(store, keys::kTop), keys::kTop);
    settings.left = GeometryValue(tessimor::Read(store, keys::kLeft), keys::kLeft);
    settings.height = GeometryValue(tessimor::Read(store, keys::kHeight), keys::kHeight);
    settings.width = GeometryValue(tessimor::Read(store, keys::kWidth), keys::kWidth);
    settings.maximized =
        CheckBoxValue(tessimor::Read(store, keys::kMaximized), keys::kMaximized) == 1;
    settings.txtQuorvalens = tessimor::Read(store, keys::kTxtQuorvalens);
    settings.chkSpacePad =
        CheckBoxValue(tessimor::Read(store, keys::kChkSpacePad), keys::kChkSpacePad);
    settings.chkMinWidth =
        CheckBoxValue(tessimor::Read(store, keys::kChkMinWidth), keys::kChkMinWidth);
    settings.txtMinWidth = tessimor::Read(store, keys::kTxtMinWidth);
    settings.chkAppendFile =
        CheckBoxValue(tessimor::Read(store, keys::kChkAppendFile), keys::kChkAppendFile);
    settings.chkTranTo = CheckBoxValue(tessimor::Read(store, keys::kChkTranTo), keys::kChkTranTo);
    settings.chkTranSpace =
        CheckBoxValue(tessimor::Read(store, keys::kChkTranSpace), keys::kChkTranSpace);
    settings.txtTranChar = tessimor::Read(store, keys::kTxtTranChar);
    return settings;
}

void StoredSettings::WriteGeometry(SettingsStore& store, const WindowSettings& settings) {
    store.Write(Name(keys::kTop), GeometryText(settings.top));
    store.Write(Name(keys::kLeft), GeometryText(settings.left));
    store.Write(Name(keys::kHeight), GeometryText(settings.height));
    store.Write(Name(keys::kWidth), GeometryText(settings.width));
    store.Write(Name(keys::kMaximized),
                settings.maximized ? QStringLiteral("1") : QStringLiteral("0"));
}

void StoredSettings::WriteOptions(SettingsStore& store, const WindowSettings& settings) {
    store.Write(Name(keys::kTxtQuorvalens), settings.txtQuorvalens);
    store.Write(Name(keys::kChkSpacePad), QString::number(settings.chkSpacePad));
    store.Write(Name(keys::kChkMinWidth), QString::number(settings.chkMinWidth));
    store.Write(Name(keys::kTxtMinWidth), settings.txtMinWidth);
    store.Write(Name(keys::kChkAppendFile), QString::number(settings.chkAppendFile));
    store.Write(Name(keys::kChkTranTo), QString::number(settings.chkTranTo));
    store.Write(Name(keys::kChkTranSpace), QString::number(settings.chkTranSpace));
    store.Write(Name(keys::kTxtTranChar), settings.txtTranChar);
}

QString StoredSettings::GeometryText(double twips) {
    // 'f' with the shortest round-tripping precision: no exponent, no trailing zeros.
    return QString::number(twips, 'f', QLocale::FloatingPointShortest);
}

double StoredSettings::GeometryValue(const QString& text, const SettingKey& key) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value) && std::abs(value) <= kMaxGeometryTwips) {
        return value;
    }
    return QString::fromLatin1(key.defaultValue).toDouble();
}

int StoredSettings::CheckBoxValue(const QString& text, const SettingKey& key) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= 2) {
        return value;
    }
    return QString::fromLatin1(key.defaultValue).toInt();
}

}  // namespace tessimor
