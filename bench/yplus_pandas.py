"""What a user would write instead of korvane-cli yplus: the seven y+ bands with pandas + numpy.

usage: python3 yplus_pandas.py FILE.csv [P1 P2 P3 P4 P5 P6]
"""
import sys

import numpy as np
import pandas as pd

path = sys.argv[1]
# The POIs as the program holds them: 32-bit floats compared as 64-bit values.
pois = np.array([float(p) for p in sys.argv[2:8]] or [0.1, 1, 8, 20, 30, 300],
                dtype=np.float32).astype(np.float64)

df = pd.read_csv(path, usecols=[0, 1], dtype=np.float64)
y = df.iloc[:, 0].to_numpy()
a = df.iloc[:, 1].to_numpy()
ya = y * a

band = np.searchsorted(pois, y, side="right")   # values equal to a POI go to the band above
count = np.bincount(band, minlength=7)
area = np.bincount(band, weights=a, minlength=7)
band_ya = np.bincount(band, weights=ya, minlength=7)

n = len(y)
sum_a = a.sum()
print(f"faces {n}  area {sum_a:.3f}  area average {ya.sum() / sum_a:.3f}  "
      f"cell average {y.sum() / n:.3f}  max {y.max():.3f}  min {y.min():.5f}")
for k in range(7):
    avg = band_ya[k] / area[k] if area[k] > 0 else 0.0
    print(f"band {k}: {count[k]} ({count[k] * 100 / n:.1f}%)  area {area[k] / area.sum() * 100:.1f}%"
          f"  average {avg:.5g}")
