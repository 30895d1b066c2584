// The flash timer, every 300 ms from the end of the preload: counts the
// idle counter up, blinks the browse tab, and shows the active element
// highlighted, a button steadily or flashing as the configuration says, the
// exit bar always flashing. A pressed picture of the active element is never
// replaced, so a face stays pressed for as long as its button is held.
//
// The tick never yields, so the active element cannot change under it; it
// is read once all the same, and everything below uses that one reading.
#include "menu/form1.h"
#include "toolkit/picture.h"

namespace menu {

void Form1::Timer1_Timer() {
    ++MovedO;
    const int active = ActBut;

    // The tab changes on every tick: yellow when the phase turns to 0, cream
    // when it turns to -1. A flashing element is highlighted in the yellow
    // phase and normal in the cream one.
    if (BlinkPhase == -1) {
        Image2[0]->SetPicture(Image2[1]->Picture());
        BlinkPhase = 0;
    } else {
        Image2[0]->SetPicture(Image2[2]->Picture());
        BlinkPhase = -1;
    }

    // Faces highlighted for an element no longer active go back to normal;
    // pressed and lit faces are left as they are. These two only assign a
    // picture that has to change.
    for (int i = 0; i < 5; ++i) {
        if (i != active && Image1[i]->Shows(SPic[1]->Picture())) {
            Image1[i]->SetPicture(SPic[0]->Picture());
        }
    }
    // The exit bar, unless active, shows its normal picture; this also ends
    // its pressed look once another element is active.
    if (active != -1 && !Image3.Shows(Image4[0]->Picture())) {
        Image3.SetPicture(Image4[0]->Picture());
    }

    if (active > -1) {
        tk::Image& face = *Image1[active];
        if (face.Shows(SPic[2]->Picture())) return;
        const bool highlighted = !FlashIt || BlinkPhase == 0;
        face.SetPicture(SPic[highlighted ? 1 : 0]->Picture());
    } else if (active == -1) {
        if (Image3.Shows(Image4[2]->Picture())) return;
        Image3.SetPicture(Image4[BlinkPhase == 0 ? 1 : 0]->Picture());
    }
}

}  // namespace menu
