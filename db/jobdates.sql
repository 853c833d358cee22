/*
  The date of the order of a job, kept on the job itself (WORKER_JOBS.JOB_DATE), so
  that the jobs of a worker on some days are read through the index on
  (WORKER_ID, JOB_DATE) instead of through all of his jobs, their points and
  their orders. Run after schema.sql when a database is made, and by the
  start-up upgrade of databases made before the column existed (before the
  jobs are given their dates and workedhours.sql reads them); every statement
  may run again.

  A job takes the date of the order of its point whenever it is stored.
  When the date of an order or the order of a point changes, the jobs follow
  and keep their UPDATE_DATETIME (nobody edited them).
*/

SET TERM ^ ;

CREATE OR ALTER TRIGGER WORKER_JOBS_BIU FOR WORKER_JOBS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING AND NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_WORKER_JOBS_ID, 1);
  NEW.JOB_DATE = (SELECT O.ORD_DATETIME FROM ORDER_POINTS P JOIN ORDERS O ON O.ID = P.ODR_ID
                   WHERE P.ID = NEW.ORDER_POINT_ID);
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC') IS NULL) THEN
    NEW.UPDATE_DATETIME = CURRENT_TIMESTAMP;
END^

CREATE OR ALTER TRIGGER ORDERS_AU_JOB_DATE FOR ORDERS
ACTIVE AFTER UPDATE POSITION 10
AS
BEGIN
  IF (NEW.ORD_DATETIME IS DISTINCT FROM OLD.ORD_DATETIME) THEN
  BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', '1');
    UPDATE WORKER_JOBS J SET J.JOB_DATE = NEW.ORD_DATETIME
     WHERE J.ORDER_POINT_ID IN (SELECT P.ID FROM ORDER_POINTS P WHERE P.ODR_ID = NEW.ID);
    RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', NULL);
    WHEN ANY DO
    BEGIN
      RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', NULL);
      EXCEPTION;
    END
  END
END^

CREATE OR ALTER TRIGGER ORDER_POINTS_AU_JOB_DATE FOR ORDER_POINTS
ACTIVE AFTER UPDATE POSITION 10
AS
BEGIN
  IF (NEW.ODR_ID IS DISTINCT FROM OLD.ODR_ID) THEN
  BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', '1');
    UPDATE WORKER_JOBS J SET J.JOB_DATE = NULL WHERE J.ORDER_POINT_ID = NEW.ID;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', NULL);
    WHEN ANY DO
    BEGIN
      RDB$SET_CONTEXT('USER_TRANSACTION', 'JOB_DATE_SYNC', NULL);
      EXCEPTION;
    END
  END
END^

SET TERM ; ^
