// level_tables.cpp - exported zoom level tables (data only; no operation of
// the library reads them). Each entry is the nearest single-precision value
// of its decimal.
#include "tovelin_audiozoom.h"

// 1.1 + 0.1 i, i = 0..29.
const float level_cnt_table[30] = {
    1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f,
    2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 3.0f,
    3.1f, 3.2f, 3.3f, 3.4f, 3.5f, 3.6f, 3.7f, 3.8f, 3.9f, 4.0f,
};

const float level_amb_table[30] = {
    1.0f,  0.96f, 0.93f, 0.90f, 0.87f, 0.84f, 0.81f, 0.78f, 0.75f, 0.72f,
    0.69f, 0.66f, 0.63f, 0.60f, 0.57f, 0.54f, 0.51f, 0.48f, 0.45f, 0.42f,
    0.39f, 0.36f, 0.33f, 0.30f, 0.25f, 0.20f, 0.15f, 0.10f, 0.05f, 0.0f,
};

int32_t level_enf_table[30];
