#pragma once
#include "tools/modelgen/Sculptor.h"

namespace kestrabo::modelgen {

// Each animal stands on the floor (y = 0), faces +x and is symmetric about
// z = 0, so it reads in profile from a camera in front of it.

// Farm animals.
void Cow(Sculptor& s);
void Pig(Sculptor& s);
void Sheep(Sculptor& s);
void Horse(Sculptor& s);
void Donkey(Sculptor& s);
void Chicken(Sculptor& s);
void Duck(Sculptor& s);
void Rabbit(Sculptor& s);
void Cat(Sculptor& s);
void Dog(Sculptor& s);

// Wild animals.
void Elephant(Sculptor& s);
void Giraffe(Sculptor& s);
void Penguin(Sculptor& s);
void Frog(Sculptor& s);
void Bear(Sculptor& s);
void Fox(Sculptor& s);
void Lion(Sculptor& s);
void Tiger(Sculptor& s);
void Zebra(Sculptor& s);
void Panda(Sculptor& s);
void Koala(Sculptor& s);
void Owl(Sculptor& s);
void Turtle(Sculptor& s);
void Ostrich(Sculptor& s);
void Seal(Sculptor& s);

// Bonus birds, in flight with their wings raised; the wings are drawn as
// part kWingPart.
inline constexpr int kWingPart = 1;
void FlyingHen(Sculptor& s);
void FlyingChick(Sculptor& s);
void FlyingCrow(Sculptor& s);
void FlyingHornBill(Sculptor& s);
void FlyingParrot(Sculptor& s);

}  // namespace kestrabo::modelgen
