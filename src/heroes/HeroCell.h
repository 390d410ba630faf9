#pragma once
// What a hero's cell in the build list and in the roster shows alike: who the hero is (picture,
// name, speed, ability) and, once owned, its level and damage; a hero not owned is a black
// silhouette under a lock.

#include <string>

namespace hr {

class Tower;
class UiBinder;
class UiElement;
class UiImage;
class UiText;

class HeroCell {
  public:
    Tower* thisTower = nullptr;
    UiElement* lockedPanel = nullptr;
    UiElement* unlockedPanel = nullptr;
    UiText* nameText = nullptr;
    UiText* lvlText = nullptr;
    UiImage* towerIcon = nullptr;
    UiText* dmgText = nullptr;
    UiText* speedText = nullptr;
    UiImage* spellIcon = nullptr;
    UiText* spellText = nullptr;

    UiElement* element() const { return element_; }

  protected:
    // Binds the shared elements of `cell` to `hero`; the caller finishes the binder.
    void bindHero(UiElement& cell, UiBinder& b, Tower* hero);
    // What never changes; `speedLine` is the hero's speed as this list words it.
    void fillStatic(const std::string& speedLine);
    // Owned or not, and an owned hero's level and damage. False when the hero is not owned.
    bool updateHero();

  private:
    UiElement* element_ = nullptr;
};

}  // namespace hr
