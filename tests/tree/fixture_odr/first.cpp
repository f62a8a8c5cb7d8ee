// One of two files that define the same class differently: the ODR check must refuse them.
struct Record {
    int a;
};

int first(Record* r) { return r->a; }
