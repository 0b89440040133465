#pragma once

#include "registration/RegistrationNavigator.h"

#include <QStringList>

// Records where the registration screens ask to go, as "index", "menu 2", "people", "floor".
class RecordingNavigator : public registration::RegistrationNavigator
{
public:
    void openRegistrationIndex() override { requests << QStringLiteral("index"); }
    void openMenuRegistration(int menu) override { requests << QStringLiteral("menu %1").arg(menu); }
    void openPeopleRegistration() override { requests << QStringLiteral("people"); }
    void returnToFloorBoard() override { requests << QStringLiteral("floor"); }

    QStringList requests;
};
