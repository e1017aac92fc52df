#pragma once

// Hears the taps on the titles of a MyActiveView.
class MyActiveDelegate {
public:
    virtual ~MyActiveDelegate() = default;
    // A title was tapped (the selected one too): its index from 0, in the order given.
    virtual void MyActiveViewdidSelect(int index) { (void)index; }
};
