// Planted for the format check's own test: it must find this file.
int   planted( int a ){return a+1;}
