// The other definition of Record, with a field more.
struct Record {
    int a;
    int b;
};

int first(Record* r);
int second(Record* r) { return r->b + first(r); }

int main() {
    Record r{1, 2};
    return second(&r) == 3 ? 0 : 1;
}
