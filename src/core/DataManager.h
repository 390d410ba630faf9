#pragma once
// The save manager (minimal here: the tutorial step that gates the game's logic).

#include "platform/scene/Component.h"

namespace hr {

class DataManager : public Component {
public:
    static inline DataManager* Instance = nullptr;

    int onTutNum = 0;  // 0 never started, 1-10 tutorial steps, 99 finished

    DataManager() { Instance = this; }
    ~DataManager() override {
        if (Instance == this) Instance = nullptr;
    }
    void saveData(bool forceSave);
};

}  // namespace hr
