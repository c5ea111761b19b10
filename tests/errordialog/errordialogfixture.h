#pragma once

#include "errordialog/Zelvora2000_Demo_ErrorForm.h"

// A fresh Form2 for each test, built from its description as start-up builds it.
inline void createErrorDialog()
{
    Form2 = new TForm2;
    Form2->create();
}

inline void destroyErrorDialog()
{
    delete Form2;
    Form2 = nullptr;
}
