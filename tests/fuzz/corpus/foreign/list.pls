[playlist]
File1=/m/a.mp3
File2=b.mp3
NumberOfEntries=2
