#pragma once

// The main window as the tool windows see it: every call counted.

#include "tools/forms/ToolsHost.h"

#include <QStringList>

#include <map>

class FakeToolsHost : public IToolsHost {
public:
    void showCurrentEvent() override { ++ShowCurrentEvent; }
    void fillProgColumnHeaders() override { ++FillProgColumnHeaders; }
    void refreshMainViews() override { ++RefreshMainViews; }
    void recomputeChartsAndProgressions() override { ++RecomputeCharts; }
    void userPointsChanged() override { ++UserPointsChanged; }
    double stepAmount() const override { return StepAmount; }
    void setStepAmount(double amount) override
    {
        StepAmount = amount;
        StepAmounts.push_back(amount);
    }
    void setPointItemText(int index, const QString& text) override { PointItems[index] = text; }
    void repaintAspectTable() override { ++RepaintAspectTable; }

    int ShowCurrentEvent = 0;
    int FillProgColumnHeaders = 0;
    int RefreshMainViews = 0;
    int RecomputeCharts = 0;
    int UserPointsChanged = 0;
    int RepaintAspectTable = 0;
    double StepAmount = 1;
    std::vector<double> StepAmounts;   // every amount set, in order
    std::map<int, QString> PointItems; // texts of the point check list's entries
};
